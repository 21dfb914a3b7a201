#pragma once

#include "core/mapping/ParameterId.h"

#include <QString>

class LogFile;

// A unit read from a column's values where its name and the log give none.
struct UnitFromValues {
    QString unit; // empty: the values do not tell
    QString note; // why, for the user: inferred_note(), or what stays ambiguous

    static const QString &inferred_note();

    // The parameters whose unit the values can tell: MAP (bar, kPa or mbar) and coolant (°C or °F).
    static bool tells(ParameterId id) { return id == ParameterId::Map || id == ParameterId::CoolantTemp; }

    // From the lowest and highest reading of the column. MAP below 4 throughout is bar, reaching below 100 and
    // at most 400 is kPa, never below 100 and above 400 is mbar; between 100 and 400 throughout it could be kPa
    // or mbar, and is read as kPa with a note. Coolant that reaches above 130 and stays at most 260 is °F, as
    // no engine's coolant gets that hot in °C.
    static UnitFromValues of_range(ParameterId id, double lowest, double highest);

    // The same from the log's first records (see ColumnSample); nothing where the column holds no reading there.
    static UnitFromValues of_column(ParameterId id, LogFile &log, int column);
};
