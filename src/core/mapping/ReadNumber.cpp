/*
 * Reads the number texts that the inline plain reading turns down. It trims the blanks and tries
 * the plain reading once more, then falls back to the C locale's conversion, for which a decimal
 * comma is first rewritten as a point.
 */
#include "core/mapping/ReadNumber.h"

#include <QLocale>
#include <QVarLengthArray>

#include <cmath>

namespace {

const QLocale &c_locale()
{
    static const QLocale locale = [] {
        QLocale c = QLocale::c();
        c.setNumberOptions(QLocale::RejectGroupSeparator | QLocale::OmitGroupSeparator);
        return c;
    }();
    return locale;
}

bool is_blank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// Blanks around a number are common in logs (", 0.000000"); the locale conversion allows them too.
QStringView without_blanks(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && is_blank(text[begin]))
        ++begin;
    while (end > begin && is_blank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

// The locale conversion of a text written with a decimal comma, copied with a decimal point instead.
double read_comma_decimal(QStringView text, bool &converted)
{
    QVarLengthArray<QChar, 64> copy(int(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('.')) {
            converted = false;
            return 0;
        }
        // "1,5e3" becomes "1.5e3" and reads as 1500; "1,2,3" becomes "1.2.3", which the conversion
        // rejects.
        copy[int(i)] = c == QLatin1Char(',') ? QLatin1Char('.') : c;
    }
    return c_locale().toDouble(QStringView(copy.constData(), copy.size()), &converted);
}

} // namespace

double number_reading::read_other_number(QStringView text, bool *ok, QChar decimal_point)
{
    double value = 0;
    // Trimming alone is often enough: " 0.000000" is a plain decimal without its blank.
    bool good = read_plain_decimal(without_blanks(text), decimal_point, value);
    if (!good) {
        bool converted = false;
        value = decimal_point == QLatin1Char('.') ? c_locale().toDouble(text, &converted)
                                                  : read_comma_decimal(text, converted);
        // The conversion accepts "inf" and "nan" as numbers, so success alone doesn't suffice.
        good = converted && std::isfinite(value);
    }
    if (ok)
        *ok = good;
    // Without ok, a caller can't tell a failed reading from a real 0.
    return good ? value : 0.0;
}
