#pragma once

#include "core/mapping/TrimFormat.h"

#include <QtGlobal>

#include <cfloat>
#include <cmath>
#include <limits>

// The number rules by which a log record becomes a trim vector or a knock point. Inline: a run applies them to
// every record of a log.

namespace record_arithmetic {

// Halfway between the largest float and 2^128: from here on a double rounds to infinity.
constexpr double float_overflow_threshold = 0x1.ffffffp127;
constexpr double two_to_the_32 = 4294967296.0;

} // namespace record_arithmetic

// Rounds to the nearest 32-bit float as the hardware does, values beyond its range to an infinity, without
// the undefined behaviour of converting an out-of-range double.
inline float to_float(double value)
{
    const double magnitude = std::fabs(value);
    if (magnitude > FLT_MAX) {
        const float limit = magnitude >= record_arithmetic::float_overflow_threshold
            ? std::numeric_limits<float>::infinity()
            : FLT_MAX;
        return value < 0 ? -limit : limit;
    }
    return static_cast<float>(value);
}

// A logged trim on the common scale: 1.0 means no correction, whatever the format it was logged in.
inline float trim_multiplier(double value, TrimFormat format)
{
    switch (format) {
    case TrimFormat::SignedPercent: return to_float((value + 100) / 100);
    case TrimFormat::FullPercent: return to_float(value / 100);
    case TrimFormat::Multiplier: return to_float(value);
    case TrimFormat::Raw: break;
    }
    return to_float(value / 128);
}

// The mean of the two banks' multipliers, the sum rounded to a 32-bit float before halving.
inline float average_banks(float bank_a, float bank_b)
{
    const float sum = bank_a + bank_b;
    return sum / 2;
}

// The BLM multiplier with the integrator (INT multiplier) weighed in. The integrator counts as settled while
// it lies within min_percent..max_percent, limits included; only then is it added, reduced by `reduction`.
// An unsettled integrator leaves the BLM alone to decide.
inline float combine_integrator(float blm, float integrator, double min_percent, double max_percent,
                                double reduction)
{
    const double integrator_percent = double(integrator) * 100;
    const bool settled = min_percent <= integrator_percent && integrator_percent <= max_percent;
    if (!settled)
        return blm;
    return to_float(double(blm) * (1 + (double(integrator) - 1) * reduction));
}

// The logged knock counter as the engine computer's unsigned 32-bit counter: truncated toward zero and taken
// modulo 2^32 (two's complement for negative values); a value that is not finite reads as 0.
inline quint32 knock_counter_value(double value)
{
    using record_arithmetic::two_to_the_32;
    // A counter as logged fits already: converting truncates toward zero.
    if (value >= 0 && value < two_to_the_32)
        return static_cast<quint32>(value);
    if (!std::isfinite(value))
        return 0;
    // fmod is exact, and so is adding 2^32 to a negative integer of smaller magnitude.
    double low_bits = std::fmod(std::trunc(value), two_to_the_32);
    if (low_bits < 0)
        low_bits += two_to_the_32;
    return static_cast<quint32>(low_bits);
}

// How far the counter rose from `previous` to `counter`, the unsigned 32-bit difference held as a signed
// 32-bit number (two's complement).
inline qint32 knock_rise(quint32 counter, quint32 previous)
{
    const quint32 difference = counter - previous;
    const qint64 signed_difference = difference > quint32(std::numeric_limits<qint32>::max())
        ? qint64(difference) - qint64(record_arithmetic::two_to_the_32)
        : qint64(difference);
    return static_cast<qint32>(signed_difference);
}
