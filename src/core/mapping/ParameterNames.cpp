/*
 * Turns the known names of each parameter into sorted lists of word numbers and measures how well
 * a column's name fits them. The one shared table is built on first use from the dictionary's
 * aliases and two resources, one with further names and one with words that rule parameters out. A
 * caller turns a column's words into numbers with known_words and hands the result to matches,
 * which returns the best fit per parameter. Both only read the table, whose word numbers are fixed
 * once it is built.
 */
#include "core/mapping/ParameterNames.h"

#include "core/mapping/CsvRecord.h"
#include "core/mapping/ParameterDictionary.h"

#include <QDebug>
#include <QFile>
#include <QPair>
#include <QTextStream>

#include <algorithm>

namespace {

// Lines of a resource beside the dictionary, split at commas; comments left out.
QVector<QStringList> resource_lines(const QString &path)
{
    QVector<QStringList> lines;
    QFile resource(path);
    if (!resource.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qDebug().noquote() << "Resource broken:" << path << resource.errorString();
        return lines;
    }
    QTextStream stream(&resource);
    QString line;
    while (stream.readLineInto(&line)) {
        if (!line.isEmpty() && !line.startsWith(QLatin1Char('#')))
            lines.append(split_csv_line(line, true, false));
    }
    return lines;
}

// Needs the exact name. An unknown one gives None, which is -1: as a rule's number it equals
// neither 0 nor a parameter, so such a rule has no effect.
ParameterId parameter_named(const QString &name)
{
    for (int number = first_detectable_parameter; number <= last_detectable_parameter; ++number) {
        const auto id = static_cast<ParameterId>(number);
        if (ParameterDictionary::parameter_name(id) == name)
            return id;
    }
    return ParameterId::None;
}

bool is_trim(ParameterId id)
{
    return id == ParameterId::BlmBankA || id == ParameterId::BlmBankB || id == ParameterId::IntBankA
        || id == ParameterId::IntBankB;
}

bool names_hold(const QVector<ParameterNames::KnownWords> &names, int word)
{
    for (const ParameterNames::KnownWords &name : names) {
        if (name.known.contains(word))
            return true;
    }
    return false;
}

} // namespace

const ParameterNames &ParameterNames::table()
{
    // A local static is initialised once, on the first call, even when several threads arrive
    // together.
    static const ParameterNames names;
    return names;
}

// One place more than the last number, so that a parameter's number is its index; place 0 stays
// empty.
ParameterNames::ParameterNames()
    : names(last_detectable_parameter + 1)
    , forbidden(last_detectable_parameter + 1)
{
    const ParameterDictionary dictionary;
    QHash<QString, QStringList> logger_names;
    for (const QStringList &line : resource_lines(QStringLiteral(":/logger_names.txt")))
        logger_names.insert(line.first(), line.mid(1));
    for (int number = first_detectable_parameter; number <= last_detectable_parameter; ++number) {
        const auto id = static_cast<ParameterId>(number);
        const QStringList all = dictionary.aliases_of(id) + logger_names.value(ParameterDictionary::parameter_name(id));
        for (const QString &name : all) {
            const ColumnWords words = ColumnWords::read(name);
            // A name without words has no first word to be indexed by, and known.first() below
            // needs one.
            if (words.words.isEmpty())
                continue;
            KnownWords known;
            for (const QString &word : words.words)
                known.known.append(number_of(word));
            // Sorted by word number, not by alphabet: std::includes needs the order, and the first
            // entry becomes the name's key in the index.
            std::sort(known.known.begin(), known.known.end());
            known.bank = words.bank;
            known.kind = words.kind;
            names[number].append(known);
        }
    }

    // The rules are collected before they are applied, because their words may still enlarge the
    // vocabulary that sizes the tables below.
    QVector<QPair<int, int>> ruled_out; // parameter number (0 for every one), word number
    for (const QStringList &line : resource_lines(QStringLiteral(":/name_words.txt"))) {
        if (!line.first().startsWith(QLatin1Char('!')))
            continue;
        const QString parameter = line.first().mid(1);
        const int number = parameter == QLatin1String("*") ? 0 : static_cast<int>(parameter_named(parameter));
        for (const QString &word : line.mid(1))
            ruled_out.append({number, number_of(word)});
    }
    // From here on no word may be added: this index and the forbidden flags are addressed by word
    // number without a range check.
    names_by_first_word.resize(int(vocabulary.size()));
    for (int number = first_detectable_parameter; number <= last_detectable_parameter; ++number) {
        forbidden[number].assign(std::size_t(vocabulary.size()), false);
        for (int name = 0; name < names[number].size(); ++name)
            names_by_first_word[names[number][name].known.first()].append({number, name});
    }
    // A rule for every parameter spares those whose own names hold the word; a rule that names a
    // parameter applies to it regardless.
    for (const auto &rule : ruled_out) {
        for (int number = first_detectable_parameter; number <= last_detectable_parameter; ++number) {
            // A word that makes a column another quantity names this one where its own names hold it ("Target").
            if (rule.first == 0 && names_hold(names[number], rule.second))
                continue;
            if (rule.first == 0 || rule.first == number)
                forbidden[number][std::size_t(rule.second)] = true;
        }
    }
}

// Numbers run from 0 in the order the words first appear, without gaps, so they can serve as
// indexes.
int ParameterNames::number_of(const QString &word)
{
    const auto found = vocabulary.constFind(word);
    if (found != vocabulary.cend())
        return *found;
    const int number = int(vocabulary.size());
    vocabulary.insert(word, number);
    return number;
}

ParameterNames::KnownWords ParameterNames::known_words(const ColumnWords &column) const
{
    KnownWords read;
    read.known.reserve(column.words.size());
    for (const QString &word : column.words) {
        const auto found = vocabulary.constFind(word);
        // An unknown word can't match or forbid anything, but its count still lowers the share of
        // the column's name that a match covers.
        if (found == vocabulary.cend())
            ++read.unknown;
        else
            read.known.append(*found);
    }
    std::sort(read.known.begin(), read.known.end());
    read.bank = column.bank;
    read.kind = column.kind;
    return read;
}

// For each word of the column, tries the names whose lowest word number it is, keeps the best fit
// per parameter and at the end drops the parameters that a word of the column forbids.
ParameterNames::Matches ParameterNames::matches(const KnownWords &column) const
{
    Matches best{};
    const int column_words = int(column.known.size()) + column.unknown;
    const int column_bank = column.bank == 0 ? 1 : column.bank;
    for (int word = 0; word < column.known.size(); ++word) {
        // Sorting puts repeated words side by side; the first of them has already tried the same
        // names.
        if (word > 0 && column.known[word] == column.known[word - 1])
            continue;
        for (const auto &entry : names_by_first_word[column.known[word]]) {
            const KnownWords &name = names[entry.first][entry.second];
            if (is_trim(static_cast<ParameterId>(entry.first))
                && (name.kind != column.kind || (name.bank == 0 ? 1 : name.bank) != column_bank))
                continue;
            // The words before this one have lower numbers than any in the name, so the search can
            // start here. A word that the name holds twice must also be in the column twice.
            if (!std::includes(column.known.cbegin() + word, column.known.cend(), name.known.cbegin(), name.known.cend()))
                continue;
            NameMatch match;
            match.named = int(name.known.size());
            // In a column of four words, a name of two gives 2 named and 2 other. A name of three
            // gives 3 and 1 and replaces it, since 3 * 4 > 2 * 4; on a tie the earlier match
            // stays.
            match.other = column_words - match.named;
            NameMatch &kept = best[entry.first];
            if (!kept.found() || match.better_than(kept))
                kept = match;
        }
    }
    for (int number = first_detectable_parameter; number <= last_detectable_parameter; ++number) {
        if (!best[number].found())
            continue;
        // One forbidden word is enough, however well the rest of the column's name fits.
        for (const int word : column.known) {
            if (forbidden[number][std::size_t(word)]) {
                best[number] = NameMatch();
                break;
            }
        }
    }
    return best;
}
