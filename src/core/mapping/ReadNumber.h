#pragma once

#include <QChar>
#include <QStringView>

#include <QtGlobal>

namespace number_reading {

// Every power of ten that a double holds exactly.
constexpr double exact_powers_of_ten[] = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22,
};
constexpr int most_digits = 19; // any 19 decimal digits fit in 64 bits
constexpr quint64 largest_exact_integer = quint64(1) << 53;

// Log cells are nearly always short plain decimals such as "-12.75". For those the value is an integer of at
// most 53 bits divided by an exact power of ten: one correctly rounded division, which is the very double the
// locale conversion produces, at a fraction of its cost. Anything else (blanks, exponents, signs other than a
// leading minus, long digit strings) is left to the locale conversion. Inline, as a run reads millions.
inline bool read_plain_decimal(QStringView text, QChar decimal_point, double &value)
{
    // A text this short holds at most 19 digits, which fit in 64 bits: the loops need not count them.
    if (text.isEmpty() || text.size() > most_digits)
        return false;
    const char16_t *p = text.utf16();
    const char16_t *const end = p + text.size();
    const bool negative = *p == u'-';
    p += negative;

    quint64 mantissa = 0;
    const char16_t *const integer_start = p;
    for (unsigned digit; p != end && (digit = unsigned(*p) - u'0') <= 9; ++p)
        mantissa = mantissa * 10 + digit;
    if (p == integer_start)
        return false;

    int fraction_digits = 0;
    if (p != end) {
        if (*p != decimal_point.unicode())
            return false;
        const char16_t *const fraction_start = ++p;
        for (unsigned digit; p != end && (digit = unsigned(*p) - u'0') <= 9; ++p)
            mantissa = mantissa * 10 + digit;
        fraction_digits = int(p - fraction_start);
        if (fraction_digits == 0 || p != end)
            return false;
    }
    if (mantissa > largest_exact_integer)
        return false;

    // Most cells are whole numbers (speeds, counts, raw trims): they need no division, whose latency the
    // next comparison would wait for.
    double magnitude = double(mantissa);
    if (fraction_digits != 0)
        magnitude /= exact_powers_of_ten[fraction_digits];
    value = negative ? -magnitude : magnitude;
    return true;
}

// Every text the plain decimal reading leaves: blanks around, exponents, long texts, words.
double read_other_number(QStringView text, bool *ok, QChar decimal_point);

} // namespace number_reading

// Reads outside text (log cells, filter values, clipboard and table cells, stored settings) as a number,
// the one way the whole program does it: C-locale rules ("." only, blanks around allowed, exponents allowed,
// digit grouping rejected). Text that is not a number, or whose value is not finite ("nan", "inf"), sets
// *ok to false and gives 0, so one odd cell can never spread a NaN through a table.
//
// A log written with decimal commas passes ',' as `decimal_point`: the same rules hold with ',' in the place
// of '.', and a '.' in such a text is a digit group mark, so the text is not a number.
inline double read_number(QStringView text, bool *ok = nullptr, QChar decimal_point = QLatin1Char('.'))
{
    double value = 0;
    if (!number_reading::read_plain_decimal(text, decimal_point, value))
        return number_reading::read_other_number(text, ok, decimal_point);
    if (ok)
        *ok = true;
    return value;
}
