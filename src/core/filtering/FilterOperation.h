#pragma once

#include <QtGlobal>

// The comparison a record filter makes. Codes outside 0..7 behave as Undefined: they pass no record.
enum class FilterOperation : qint32 {
    Undefined = -1,
    LessThan = 0,
    LessOrEqual = 1,
    GreaterThan = 2,
    GreaterOrEqual = 3,
    Equals = 4,
    NotEquals = 5,
    IsTrue = 6,
    IsFalse = 7,
};
