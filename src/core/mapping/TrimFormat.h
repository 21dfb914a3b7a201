#pragma once

// How the engine computer logged its trims; chosen by the user, applied when records become trim vectors.
enum class TrimFormat : int {
    Raw = 0,           // 8-bit counts, 128 means no correction
    SignedPercent = 1, // percent around 0
    FullPercent = 2,   // percent around 100
    Multiplier = 3,    // the fuel multiplier itself, 1.0 means no correction
};
