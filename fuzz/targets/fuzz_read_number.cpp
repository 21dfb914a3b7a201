#include "FuzzTargets.h"

#include "core/mapping/ReadNumber.h"

#include <QString>

#include <cmath>

void fuzz_read_number(const std::uint8_t *data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));
    bool ok = false;
    const double value = read_number(text, &ok);
    FUZZ_CHECK(std::isfinite(value));

    // The one rule the whole program reads numbers by: Qt's C-locale conversion, finite values only.
    bool reference_ok = false;
    const double reference = text.toDouble(&reference_ok);
    const bool reference_good = reference_ok && std::isfinite(reference);
    FUZZ_CHECK(ok == reference_good);
    FUZZ_CHECK(!ok || value == reference);
    FUZZ_CHECK(ok || value == 0);
}
