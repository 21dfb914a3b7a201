/*
 * Loads a resource of alias lists, keyed by the first field of each line, and answers two kinds of
 * question from it: which header column carries a parameter, and whether a cell's text means true.
 * The constructor fills the alias table first and derives the truth words from its TRUE and FALSE
 * entries. A header set later is folded into a name-to-column lookup, which detection probes with
 * one alias after another. Where the resource can't be opened, the tables stay empty, so detection
 * gives -1 and no text is true.
 */
#include "core/mapping/ParameterDictionary.h"

#include "core/mapping/CsvRecord.h"

#include <QDebug>
#include <QFile>
#include <QTextStream>

// The dictionary is compiled into the static core library, whose resources must be registered by hand.
static void register_dictionary_resource()
{
    // The macro declares a function at the place where it is expanded, so it must stand outside
    // every namespace.
    Q_INIT_RESOURCE(dictionary);
}

namespace {

bool is_ascii(QStringView text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

// text is ASCII; upper is an upper-cased ASCII word of the same length.
bool equals_ascii_upper(QStringView text, const QString &upper)
{
    // Only the length of text bounds the loop, so the caller must have compared the sizes before.
    for (qsizetype i = 0; i < text.size(); ++i) {
        ushort c = text[i].unicode();
        if (c >= 'a' && c <= 'z')
            c -= 'a' - 'A';
        if (c != upper[int(i)].unicode())
            return false;
    }
    return true;
}

} // namespace

ParameterDictionary::ParameterDictionary()
{
    // The order matters: the resource opens only once registered, and the truth words are looked
    // up in the aliases just loaded.
    register_dictionary_resource();
    load_aliases();
    reset_header();
    add_truth_words(QStringLiteral("TRUE"), true);
    add_truth_words(QStringLiteral("FALSE"), false);
}

void ParameterDictionary::load_aliases()
{
    QFile resource(QStringLiteral(":/dictionary.txt"));
    if (!resource.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qDebug().noquote() << "Dictionary resource broken::" << resource.errorString();
        return;
    }
    QTextStream stream(&resource);
    QString line;
    while (stream.readLineInto(&line)) {
        const QStringList fields = split_csv_line(line, true, false);
        // The key stays in the list as its field 0, so the aliases begin at 1. A later line with
        // the same key replaces the earlier one.
        aliases.insert(fields.first(), fields);
    }
}

void ParameterDictionary::add_truth_words(const QString &key, bool value)
{
    const auto entry = aliases.constFind(key);
    if (entry == aliases.constEnd())
        return;
    // The list includes its own key, so TRUE and FALSE are truth words themselves. A word in both
    // lists ends up with the value added last.
    for (const QString &word : *entry)
        truth.insert(word.toUpper(), value);
    // Rebuilt from the whole table, as each call adds to it; without the clearing, the words of
    // the first call would appear twice.
    ascii_truth.clear();
    for (auto word = truth.cbegin(); word != truth.cend(); ++word) {
        if (is_ascii(word.key()))
            ascii_truth.append({word.key(), word.value()});
    }
}

QString ParameterDictionary::parameter_name(ParameterId id)
{
    switch (id) {
    case ParameterId::None: return QStringLiteral("None");
    case ParameterId::BlmBankA: return QStringLiteral("BLM Bank A");
    case ParameterId::BlmBankB: return QStringLiteral("BLM Bank B");
    case ParameterId::IntBankA: return QStringLiteral("INT Bank A");
    case ParameterId::IntBankB: return QStringLiteral("INT Bank B");
    case ParameterId::BlmCell: return QStringLiteral("BLM Cell");
    case ParameterId::Rpm: return QStringLiteral("RPM");
    case ParameterId::Map: return QStringLiteral("MAP");
    case ParameterId::Maf: return QStringLiteral("MAF");
    case ParameterId::CoolantTemp: return QStringLiteral("Coolant Temp");
    case ParameterId::Timestamp: return QStringLiteral("Timestamp");
    case ParameterId::ClosedLoop: return QStringLiteral("Closed Loop");
    case ParameterId::Wot: return QStringLiteral("WOT");
    case ParameterId::KnockCounter: return QStringLiteral("Knock Counter");
    case ParameterId::TpsPercent: return QStringLiteral("TPS%");
    case ParameterId::KnockRetard: return QStringLiteral("Knock Retard");
    case ParameterId::MeasuredMixture: return QStringLiteral("Measured Mixture");
    case ParameterId::TargetMixture: return QStringLiteral("Target Mixture");
    case ParameterId::EgoCorrection: return QStringLiteral("EGO Correction");
    }
    return QStringLiteral("UNKNOWN");
}

void ParameterDictionary::set_header(const QStringList &columns)
{
    header_columns = columns;
    folded_header.clear();
    // Right to left, so that the leftmost of equal names is inserted last and stays: for "RPM",
    // "MAP", "rpm" the key "rpm" gets 2, then 0.
    for (int column = int(columns.size()) - 1; column >= 0; --column)
        folded_header.insert(columns.at(column).toCaseFolded(), column);
}

int ParameterDictionary::header_index(const QString &name) const
{
    // Compares exactly, case included, unlike detect_column; an absent name gives -1.
    return header_columns.indexOf(name);
}

int ParameterDictionary::detect_column(const QString &canonical_name) const
{
    const auto entry = aliases.constFind(canonical_name);
    if (entry == aliases.constEnd() || entry->size() < 2 || header_columns.isEmpty())
        return -1;
    // The alias's place in the dictionary decides before the column's place in the log.
    for (int alias = 1; alias < entry->size(); ++alias) {
        const auto column = folded_header.constFind(entry->at(alias).toCaseFolded());
        if (column != folded_header.cend())
            return *column;
    }
    return -1;
}

QStringList ParameterDictionary::aliases_of(ParameterId id) const
{
    // An unlisted parameter yields an empty list, and mid(1) of that is empty too.
    return aliases.value(parameter_name(id)).mid(1);
}

bool ParameterDictionary::is_true(QStringView text) const
{
    if (!is_ascii(text))
        return truth.value(text.toString().toUpper(), false);
    // An ASCII text upper-cases to ASCII, so only ASCII words can match it.
    for (const auto &word : ascii_truth) {
        if (word.first.size() == text.size() && equals_ascii_upper(text, word.first))
            return word.second;
    }
    return false;
}
