#include "core/mapping/CsvRecord.h"

#include <QRandomGenerator>
#include <QTest>

namespace {

// The splitting rules written out character by character, as plainly as they read: the split used by the
// program takes a quicker way for lines without quotes, and another for lines of ASCII bytes, and both must
// give the very same fields.
QStringList split_by_the_rules(const QString &line, bool quoted, bool escapes)
{
    QStringList fields;
    QString field;
    bool in_quotes = false;
    bool escape_pending = false;
    for (const QChar c : line) {
        if (in_quotes) {
            if (c == '"')
                in_quotes = false;
            else
                field += c;
        } else if (escape_pending) {
            field += c;
            escape_pending = false;
        } else if (quoted && c == '"') {
            in_quotes = true;
        } else if (escapes && c == '\\') {
            escape_pending = true;
        } else if (c == ',' || c == '\r' || c == '\n') {
            fields.append(field);
            field.clear();
        } else {
            field += c;
        }
    }
    fields.append(field);
    return fields;
}

QString random_line(QRandomGenerator &random)
{
    static const QString alphabet = QStringLiteral("a1.-, ,,\"\\\r\n\u00e9\u20ac");
    QString line;
    const int length = random.bounded(48); // lines of several blocks of sixteen bytes, and what is left
    for (int i = 0; i < length; ++i)
        line += alphabet.at(random.bounded(alphabet.size()));
    return line;
}

// Whether the split of a line of bytes must take the line: ASCII without a character that needs the full rules.
bool splits_as_bytes(const QString &line, bool quoted, bool escapes)
{
    for (const QChar c : line) {
        if (c.unicode() >= 0x80 || (quoted && c == '"') || (escapes && c == '\\'))
            return false;
    }
    return true;
}

} // namespace

class TestCsvSplit : public QObject {
    Q_OBJECT

private slots:
    void split_follows_the_rules_on_random_lines()
    {
        QRandomGenerator random(7);
        CsvRecord reused; // one record for every line, as the record loop uses it
        for (int i = 0; i < 50000; ++i) {
            const QString line = random_line(random);
            for (const bool quoted : {true, false}) {
                for (const bool escapes : {false, true}) {
                    const QStringList expected = split_by_the_rules(line, quoted, escapes);
                    split_csv_line(line, quoted, escapes, reused);
                    QCOMPARE(reused.to_list(), expected);
                    QCOMPARE(split_csv_line(line, quoted, escapes), expected);
                    const QByteArray bytes = line.toLatin1();
                    if (QString::fromLatin1(bytes) != line)
                        continue; // a character no single byte holds
                    const bool split = split_ascii_csv_line(QLatin1String(bytes), quoted, escapes, reused, ',');
                    QCOMPARE(split, splits_as_bytes(line, quoted, escapes));
                    if (split)
                        QCOMPARE(reused.to_list(), expected);
                }
            }
        }
    }

    void fields_added_after_a_split_follow_it()
    {
        CsvRecord record;
        split_csv_line(u"1,2", true, false, record);
        record.append_field(u"0.00");
        record.append_text(u"x");
        record.append_text(u"y");
        record.end_field();
        QCOMPARE(record.to_list(), (QStringList{"1", "2", "0.00", "xy"}));
        record.clear();
        QVERIFY(record.isEmpty());
        record.append_field(u"z");
        QCOMPARE(record.to_list(), QStringList{"z"});
    }
};

QTEST_GUILESS_MAIN(TestCsvSplit)
#include "test_csv_split.moc"
