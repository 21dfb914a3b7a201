#pragma once

#include "core/mapping/TrimFormat.h"

#include <QtGlobal>

// The number rules by which a log record becomes a trim vector or a knock point.

// Rounds to the nearest 32-bit float as the hardware does, values beyond its range to an infinity, without
// the undefined behaviour of converting an out-of-range double.
float to_float(double value);

// A logged trim on the common scale: 1.0 means no correction, whatever the format it was logged in.
float trim_multiplier(double value, TrimFormat format);

// The mean of the two banks' multipliers, the sum rounded to a 32-bit float before halving.
float average_banks(float bank_a, float bank_b);

// The BLM multiplier with the integrator (INT multiplier) weighed in. The integrator counts as settled while
// it lies within min_percent..max_percent, limits included; only then is it added, reduced by `reduction`.
// An unsettled integrator leaves the BLM alone to decide.
float combine_integrator(float blm, float integrator, double min_percent, double max_percent, double reduction);

// The logged knock counter as the engine computer's unsigned 32-bit counter: truncated toward zero and taken
// modulo 2^32 (two's complement for negative values); a value that is not finite reads as 0.
quint32 knock_counter_value(double value);

// How far the counter rose from `previous` to `counter`, the unsigned 32-bit difference held as a signed
// 32-bit number (two's complement).
qint32 knock_rise(quint32 counter, quint32 previous);
