/*
 * Turns logged doubles into the 32-bit floats and integers that the analysis works with. The trim
 * and integrator formulas run in double and narrow once, at the end, through to_float. The knock
 * functions do wrapping 32-bit counter arithmetic, and nothing here keeps state between calls.
 */
#include "core/analysis/RecordArithmetic.h"

#include <cfloat>
#include <cmath>
#include <limits>

namespace {

// Halfway between the largest float and 2^128: from here on a double rounds to infinity.
constexpr double float_overflow_threshold = 0x1.ffffffp127;
constexpr double two_to_the_32 = 4294967296.0;

} // namespace

float to_float(double value)
{
    const double magnitude = std::fabs(value);
    // NaN fails this comparison and passes through the cast below, staying NaN.
    if (magnitude > FLT_MAX) {
        const float limit = magnitude >= float_overflow_threshold ? std::numeric_limits<float>::infinity() : FLT_MAX;
        return value < 0 ? -limit : limit;
    }
    return static_cast<float>(value);
}

float trim_multiplier(double value, TrimFormat format)
{
    // A logged 5 as SignedPercent and 105 as FullPercent both give 1.05; Raw 128 gives 1.0.
    switch (format) {
    case TrimFormat::SignedPercent: return to_float((value + 100) / 100);
    case TrimFormat::FullPercent: return to_float(value / 100);
    case TrimFormat::Raw: break;
    }
    return to_float(value / 128);
}

float average_banks(float bank_a, float bank_b)
{
    const float sum = bank_a + bank_b;
    return sum / 2;
}

float combine_integrator(float blm, float integrator, double min_percent, double max_percent, double reduction)
{
    const double integrator_percent = double(integrator) * 100;
    // A NaN integrator fails both comparisons, so it counts as unsettled.
    const bool settled = min_percent <= integrator_percent && integrator_percent <= max_percent;
    if (!settled)
        return blm;
    // With blm 1.0, integrator 1.04 and reduction 0.5 the result is 1.02.
    return to_float(double(blm) * (1 + (double(integrator) - 1) * reduction));
}

quint32 knock_counter_value(double value)
{
    if (!std::isfinite(value))
        return 0;
    // fmod is exact, and so is adding 2^32 to a negative integer of smaller magnitude.
    double low_bits = std::fmod(std::trunc(value), two_to_the_32);
    // fmod keeps the sign of its input, so -1 arrives here as -1 and becomes 4294967295.
    if (low_bits < 0)
        low_bits += two_to_the_32;
    return static_cast<quint32>(low_bits);
}

qint32 knock_rise(quint32 counter, quint32 previous)
{
    // Unsigned subtraction wraps, so a counter going from 4294967295 to 2 rises by 3, while 7 to 5
    // gives -2.
    const quint32 difference = counter - previous;
    const qint64 signed_difference = difference > quint32(std::numeric_limits<qint32>::max())
        ? qint64(difference) - qint64(two_to_the_32)
        : qint64(difference);
    return static_cast<qint32>(signed_difference);
}
