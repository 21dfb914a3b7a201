/*
 * Compares read_number with Qt's own conversion, both in the flag and in the exact bits of the
 * value. Both tests go through mismatch, which calls the two readers on one text and returns a
 * description when they differ. The texts come from a fixed list of edge cases and from two random
 * generators, one for number-like texts and one for troublesome characters.
 */
#include "core/mapping/ReadNumber.h"

#include <QRandomGenerator>
#include <QTest>

#include <cmath>
#include <cstring>

namespace {

// The conversion read_number must match to the bit: Qt's own C-locale reading, with a value that is not
// finite counting as no number.
struct Reading {
    bool ok = false;
    double value = 0;
};

// Qt accepts words such as nan and inf, so its flag is not enough and the value has to be finite
// as well. A refused text gets the value 0, because mismatch compares values even when both sides
// say no.
Reading qt_reading(const QString &text)
{
    Reading reading;
    const double value = text.toDouble(&reading.ok);
    reading.ok = reading.ok && std::isfinite(value);
    reading.value = reading.ok ? value : 0.0;
    return reading;
}

// Comparing with == would call 0.0 and -0.0 equal, and would miss a lost sign on a text such as
// "-0".
bool same_bits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

QString random_digits(QRandomGenerator &random, int count)
{
    QString digits;
    for (int i = 0; i < count; ++i)
        digits += QChar('0' + random.bounded(10));
    return digits;
}

// Text shaped like a number, as logs hold them and a little beyond: sign, digits, fraction, exponent.
QString random_number_text(QRandomGenerator &random)
{
    QString text;
    // About one text in three has a sign, and one in four of those is a plus.
    if (random.bounded(3) == 0)
        text += random.bounded(4) == 0 ? QChar('+') : QChar('-');
    // Up to 20 digits before the point and 25 after it go past what a double or a 64-bit integer
    // can hold, so rounding is tested too. Either part may be empty.
    text += random_digits(random, random.bounded(21));
    if (random.bounded(3) != 0)
        text += QChar('.') + random_digits(random, random.bounded(26));
    // Exponents run to 399, beyond the range of a double on both sides, so some texts overflow and
    // others shrink to zero.
    if (random.bounded(8) == 0)
        text += QStringLiteral("e") + (random.bounded(2) ? "-" : "") + QString::number(random.bounded(400));
    return text;
}

// Text made of the characters that trouble a number reader, in any order.
QString random_nasty_text(QRandomGenerator &random)
{
    // Zero stands in here four times and is drawn more often than other digits. The letters can
    // form nan, inf and 0x, and the last three characters are a no-break space, a thin space and a
    // full-width digit one.
    static const QString alphabet = QStringLiteral("0123456789000.-+eE ,\txnaif\u00a0\u2009\uff11");
    QString text;
    const int length = random.bounded(12);
    for (int i = 0; i < length; ++i)
        text += alphabet.at(random.bounded(alphabet.size()));
    return text;
}

} // namespace

class TestReadNumber : public QObject {
    Q_OBJECT

    // Empty when read_number agrees with Qt on the text, else what differs.
    static QString mismatch(const QString &text)
    {
        bool ok = false;
        const double value = read_number(text, &ok);
        const Reading expected = qt_reading(text);
        if (ok == expected.ok && same_bits(value, expected.value))
            return {};
        // With 17 significant digits two different doubles print differently, so a difference in
        // the last bit can be seen in the message.
        return QStringLiteral("\"%1\": read %2 (ok %3), Qt reads %4 (ok %5)")
            .arg(text)
            .arg(value, 0, 'g', 17)
            .arg(ok)
            .arg(expected.value, 0, 'g', 17)
            .arg(expected.ok);
    }

private slots:
    void matches_qt_on_edge_texts_data()
    {
        QTest::addColumn<QString>("text");
        const char *const texts[] = {
            "", "-", "+", ".", "-.", "1.", ".5", "-.5", "+5", "0", "-0", "-0.0", "0.0", "00012.50", "-007",
            "0.1", "0.2", "0.30000000000000004", "123.456", "-98.039215", "6500", "500.01", "1e2", "1E2",
            "9007199254740992", "9007199254740993", "9007199254740992.5", "900719925474099.3",
            "1234567890123456789", "12345678901234567890", "0.0000000000000000000001",
            "0.00000000000000000000001", "1.7976931348623157e308", "1e308", "1e309", "-1e309", "1e-400",
            "4.9e-324", "2.2250738585072014e-308", "nan", "NaN", "-nan", "inf", "-inf", "+inf", "infinity",
            " 5", "5 ", "\t5\n", " -7.25 ", "1,000", "12,5", "1_000", "0x10", "1e", "1e+", "--5", "5-", "1..2",
            "1.2.3", "\u00a05", "5\u2009", "\uff11", "\u0661",
        };
        int row = 0;
        // Rows are numbered because the texts themselves may be empty or hold tabs and blanks.
        for (const char *text : texts)
            QTest::addRow("edge %d", row++) << QString::fromUtf8(text);
    }

    void matches_qt_on_edge_texts()
    {
        QFETCH(QString, text);
        const QString difference = mismatch(text);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    void matches_qt_on_random_texts()
    {
        // The fixed seed gives the same texts on each run, so a mismatch can be reproduced.
        QRandomGenerator random(20240601);
        for (int i = 0; i < 100000; ++i) {
            // Items in braces are evaluated from left to right, so the order of the random draws
            // is fixed as well. The first mismatch ends the test.
            for (const QString &text : {random_number_text(random), random_nasty_text(random)}) {
                const QString difference = mismatch(text);
                QVERIFY2(difference.isEmpty(), qPrintable(difference));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestReadNumber)
#include "test_read_number.moc"
