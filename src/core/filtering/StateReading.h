#pragma once

#include <QString>

// How a TRUE/FALSE filter judges a cell.
enum class StateReading {
    TruthWords,  // the dictionary's truth words alone, the text as it is (the classic reading)
    LoopStates,  // blanks around ignored; the truth words, then closed- and open-loop words ("CL - Normal")
    StatusCodes, // OBD-II fuel system status codes first (1 is open loop there, not a truth word), then as above
};

// The reading for a column of a log read beyond the classic rule: a fuel system status column holds status
// codes, any other column flags and words.
StateReading state_reading_of(const QString &column_name);
