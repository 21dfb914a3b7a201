#include "core/mapping/ColumnWords.h"

#include "core/mapping/ColumnName.h"
#include "core/mapping/CsvRecord.h"

#include <QDebug>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QTextStream>
#include <QVarLengthArray>

#include <algorithm>

namespace {

// The abbreviations and joined words, and the words that say nothing, of the name_words resource.
struct WordRules {
    QHash<QString, QStringList> spelled_out;
    QSet<QString> empty_words;
};

const WordRules &word_rules()
{
    static const WordRules rules = [] {
        WordRules read;
        QFile resource(QStringLiteral(":/name_words.txt"));
        if (!resource.open(QIODevice::ReadOnly | QIODevice::Text)) {
            qDebug().noquote() << "Name words resource broken::" << resource.errorString();
            return read;
        }
        QTextStream stream(&resource);
        QString line;
        while (stream.readLineInto(&line)) {
            const QStringList fields = split_csv_line(line, false, false);
            if (line.startsWith(QLatin1Char('='))) {
                read.spelled_out.insert(fields.first().mid(1), fields.mid(1));
            } else if (line.startsWith(QLatin1Char('~'))) {
                for (const QString &word : fields)
                    read.empty_words.insert(word.startsWith(QLatin1Char('~')) ? word.mid(1) : word);
            }
        }
        return read;
    }();
    return rules;
}

// The name without a source prefix ("ECU:", "OBD: ") and without the group that ends it, which names a unit
// or nothing ("(rpm)", " ()", "(SAE)").
QStringView name_core(const QString &name)
{
    QStringView text = QStringView(name).trimmed();
    const int colon = int(text.indexOf(QLatin1Char(':')));
    if (colon > 0 && colon + 1 < text.size())
        text = text.mid(colon + 1).trimmed();
    const int open = ColumnName::opening_of_last_group(text);
    if (open > 0)
        text = text.left(open).trimmed();
    return text;
}

bool is_digit(QChar c)
{
    return c.isDigit();
}

using Pieces = QVarLengthArray<QStringView, 16>;

// The pieces of a name: a new piece starts at every character that is no letter or digit, between letters and
// digits, at a lower-case letter followed by an upper-case one ("EngineSpeed"), and before the last upper-case
// letter of a run followed by a lower-case one ("ABSPressure").
Pieces pieces_of(QStringView text)
{
    Pieces pieces;
    int start = -1;
    const auto finish = [&pieces, &start, text](int end) {
        if (start >= 0)
            pieces.append(text.mid(start, end - start));
        start = -1;
    };
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!c.isLetterOrNumber()) {
            finish(i);
            continue;
        }
        if (start >= 0) {
            const QChar previous = text.at(i - 1);
            const bool next_lower = i + 1 < text.size() && text.at(i + 1).isLower();
            if (is_digit(previous) != is_digit(c) || (previous.isLower() && c.isUpper())
                || (previous.isUpper() && c.isUpper() && next_lower))
                finish(i);
        }
        if (start < 0)
            start = i;
    }
    finish(int(text.size()));
    return pieces;
}

// The piece in lower case. Names are ASCII almost always, and ASCII letters lower by hand at a fraction of the
// cost of the full Unicode mapping, which every other piece goes through.
QString lower_case(QStringView piece)
{
    const bool ascii = std::all_of(piece.begin(), piece.end(), [](QChar c) { return c.unicode() < 0x80; });
    if (!ascii)
        return piece.toString().toLower();
    QString lowered = piece.toString();
    for (QChar &c : lowered) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    }
    return lowered;
}

// 1 or 2; -1 for a bank number no trim row stands for ("3": its trim must never be taken for bank 1's); 0
// where the word names no bank.
int bank_named(const QString &word)
{
    if (word == QLatin1String("1") || word == QLatin1String("a"))
        return 1;
    if (word == QLatin1String("2") || word == QLatin1String("b"))
        return 2;
    if (!word.isEmpty() && std::all_of(word.begin(), word.end(), [](QChar c) { return is_digit(c); }))
        return -1;
    return 0;
}

void add_bank(ColumnWords &read, int bank)
{
    if (read.bank == 0)
        read.bank = bank;
    else if (read.bank != bank)
        read.bank = -1;
}

void add_kind(ColumnWords &read, ColumnWords::TrimKind kind)
{
    if (read.kind == ColumnWords::TrimKind::None)
        read.kind = kind;
    else if (read.kind != kind)
        read.kind = ColumnWords::TrimKind::Both;
}

} // namespace

ColumnWords ColumnWords::read(const QString &name)
{
    const WordRules &rules = word_rules();
    QVarLengthArray<QString, 16> spelled;
    for (const QStringView piece : pieces_of(name_core(name))) {
        QString word = lower_case(piece);
        const auto found = rules.spelled_out.constFind(word);
        if (found == rules.spelled_out.cend()) {
            spelled.append(std::move(word));
            continue;
        }
        for (const QString &spelled_word : *found)
            spelled.append(spelled_word);
    }

    ColumnWords read;
    read.words.reserve(spelled.size());
    const QString no_word;
    for (int i = 0; i < spelled.size(); ++i) {
        const QString &word = spelled.at(i);
        const QString &next = i + 1 < spelled.size() ? spelled.at(i + 1) : no_word;
        if (word == QLatin1String("long")) {
            add_kind(read, TrimKind::Long);
        } else if (word == QLatin1String("short")) {
            add_kind(read, TrimKind::Short);
        } else if (word == QLatin1String("left")) {
            add_bank(read, 1);
        } else if (word == QLatin1String("right")) {
            add_bank(read, 2);
        } else if ((word == QLatin1String("bank") && bank_named(next) != 0)
                   || (word == QLatin1String("b") && next.size() == 1 && is_digit(next.front()))) {
            add_bank(read, bank_named(next));
            ++i;
        } else if ((word == QLatin1String("s") || word == QLatin1String("sensor")) && !next.isEmpty()
                   && is_digit(next.front())) {
            ++i; // the oxygen sensor a trim or a reading belongs to says nothing about the quantity
        } else if (bank_named(word) != 0 && is_digit(word.front()) && i > 0
                   && (spelled.at(i - 1) == QLatin1String("trim") || spelled.at(i - 1) == QLatin1String("blm"))) {
            add_bank(read, bank_named(word)); // "LTFT1"
        } else if (word != QLatin1String("bank") && !rules.empty_words.contains(word)) {
            read.words.append(word);
        }
    }
    std::sort(read.words.begin(), read.words.end());
    read.words.erase(std::unique(read.words.begin(), read.words.end()), read.words.end());
    return read;
}
