#pragma once

#include <cmath>
#include <limits>

// How a wideband's readings become lambda, and where a wideband cannot speak for a record.
namespace mixture {

// No lambda an engine runs at reaches it, and no air-fuel ratio falls below it: a reading from here up is an AFR.
constexpr double lowest_air_fuel_ratio = 4;
// Readings outside these are a sensor warming up, a fuel cut or a fault, not the mixture the engine burnt.
constexpr double leanest_lambda = 1.5;
constexpr double richest_lambda = 0.6;
// The throttle at or below this (percent) is closed: a lean reading there is a deceleration fuel cut.
constexpr double closed_throttle_percent = 1;

// A logged lambda or AFR as lambda; NaN for none.
inline double lambda_of(double reading, bool ok, double stoichiometric_afr)
{
    if (!ok || !std::isfinite(reading))
        return std::numeric_limits<double>::quiet_NaN();
    return reading >= lowest_air_fuel_ratio ? reading / stoichiometric_afr : reading;
}

inline bool in_range(double lambda)
{
    return lambda >= richest_lambda && lambda <= leanest_lambda;
}

} // namespace mixture

// Why the wideband could not speak for a record, by index into the counts.
enum class WidebandRejection {
    SensorNotReady, // no reading, or one out of range (AFR 0, lambda below 0.6 or above 1.5)
    FuelCut,        // deceleration fuel cut
    NoTarget,
};
constexpr int wideband_rejection_count = 3;
