/*
 * Turns text into a double by the rules of the C locale, whatever the user's own locale is.
 */
#include "mapping/read_number.h"

#include <QLocale>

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

} // namespace

double read_number(QStringView text, bool *ok)
{
    bool converted = false;
    const double value = c_locale().toDouble(text, &converted);
    const bool good = converted && std::isfinite(value);
    if (ok)
        *ok = good;
    return good ? value : 0.0;
}
