#pragma once

#include <QHashFunctions>

// The canonical engine parameters. Only BlmBankA..EgoCorrection are ever detected in a log header; the classic
// reading knows BlmBankA..KnockRetard alone.
enum class ParameterId : int {
    None = -1,
    BlmBankA = 1,
    BlmBankB = 2,
    IntBankA = 3,
    IntBankB = 4,
    BlmCell = 5,
    Rpm = 6,
    Map = 7,
    Maf = 8,
    CoolantTemp = 9,
    Timestamp = 10,
    ClosedLoop = 11,
    Wot = 12,
    KnockCounter = 13,
    TpsPercent = 14,
    KnockRetard = 15, // degrees
    MeasuredMixture = 16, // a wideband's lambda, or its AFR
    TargetMixture = 17,   // the lambda or AFR the engine computer asks for
    EgoCorrection = 18,   // an aftermarket computer's closed-loop correction, percent, 100 = none
};

constexpr int first_detectable_parameter = 1;
constexpr int last_classic_parameter = 15;
constexpr int last_detectable_parameter = 18;

inline uint qHash(ParameterId id, uint seed = 0) noexcept
{
    return ::qHash(static_cast<int>(id), seed);
}
