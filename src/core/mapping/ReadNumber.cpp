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

// Every power of ten that a double holds exactly.
constexpr double exact_powers_of_ten[] = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22,
};
constexpr int most_digits = 19; // any 19 decimal digits fit in 64 bits
constexpr quint64 largest_exact_integer = quint64(1) << 53;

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

// The value of a decimal digit, or a number above 9 for any other character.
unsigned digit_value(QChar c)
{
    return unsigned(c.unicode()) - unsigned('0');
}

// Log cells are nearly always short plain decimals such as "-12.75". For those the value is an integer of at
// most 53 bits divided by an exact power of ten: one correctly rounded division, which is the very double the
// locale conversion produces, at a fraction of its cost. Anything else (blanks, exponents, signs other than a
// leading minus, long digit strings) is left to the locale conversion.
bool read_plain_decimal(QStringView text, QChar decimal_point, double &value)
{
    // A text this short holds at most 19 digits, which fit in 64 bits: the loops need not count them.
    if (text.size() > most_digits)
        return false;
    const QChar *p = text.data();
    const QChar *const end = p + text.size();
    const bool negative = p != end && *p == QLatin1Char('-');
    if (negative)
        ++p;

    quint64 mantissa = 0;
    const QChar *const integer_start = p;
    for (unsigned digit; p != end && (digit = digit_value(*p)) <= 9; ++p)
        mantissa = mantissa * 10 + digit;
    if (p == integer_start)
        return false;

    int fraction_digits = 0;
    if (p != end) {
        if (*p != decimal_point)
            return false;
        const QChar *const fraction_start = ++p;
        for (unsigned digit; p != end && (digit = digit_value(*p)) <= 9; ++p)
            mantissa = mantissa * 10 + digit;
        fraction_digits = int(p - fraction_start);
        if (fraction_digits == 0 || p != end)
            return false;
    }
    if (mantissa > largest_exact_integer)
        return false;

    const double magnitude = double(mantissa) / exact_powers_of_ten[fraction_digits];
    value = negative ? -magnitude : magnitude;
    return true;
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
        copy[int(i)] = c == QLatin1Char(',') ? QLatin1Char('.') : c;
    }
    return c_locale().toDouble(QStringView(copy.constData(), copy.size()), &converted);
}

} // namespace

double read_number(QStringView text, bool *ok, QChar decimal_point)
{
    double value = 0;
    bool good = read_plain_decimal(without_blanks(text), decimal_point, value);
    if (!good) {
        bool converted = false;
        value = decimal_point == QLatin1Char('.') ? c_locale().toDouble(text, &converted)
                                                  : read_comma_decimal(text, converted);
        good = converted && std::isfinite(value);
    }
    if (ok)
        *ok = good;
    return good ? value : 0.0;
}
