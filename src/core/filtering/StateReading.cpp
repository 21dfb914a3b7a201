/*
 * Chooses status codes only when the name's words contain both "fuel system" and "status", in any
 * order.
 */
#include "core/filtering/StateReading.h"

#include "core/mapping/ColumnName.h"

StateReading state_reading_of(const QString &column_name)
{
    const QString words = ColumnName::read(column_name).words;
    return words.contains(QLatin1String("fuel system")) && words.contains(QLatin1String("status"))
        ? StateReading::StatusCodes
        : StateReading::LoopStates;
}
