#pragma once

#include "core/mapping/ParameterId.h"
#include "core/mapping/UnitConversion.h"

#include <QString>

struct LogLayout;

// How a parameter's column was found.
enum class ColumnSource {
    Dictionary,   // a name of the dictionary, exactly
    CloseName,    // a name of the dictionary or of the loggers' names, after normalising both
    Remembered,   // chosen by hand for a log with the same header before
    ChosenByHand,
    EngineLoad,   // for MAP: the engine load, the table's load axis where the log holds no manifold pressure
    MafPerRevolution, // for MAP: the MAF, read with RPM as the air per revolution
};

// The column of one parameter, with what the analysis needs to know about it.
struct RecognisedColumn {
    int column = -1;
    ColumnSource source = ColumnSource::Dictionary;
    // As the log writes it: from the units row or line, else from the group at the end of the column's name.
    QString unit;
    // Where the unit was read from the values rather than the log's text: how ("inferred from the values").
    QString unit_note;
    // To kPa for MAP, to g/s for MAF; none for the other parameters.
    UnitConversion conversion;

    // The unit for the user, with its note in parentheses; empty where the log gives none.
    QString shown_unit() const;
    // The unit read from the values, with the conversion it calls for.
    void take_unit_from_values(ParameterId id, const QString &inferred_unit, const QString &note);

    // For the user: how the column was found, its unit and the conversion, one per line.
    QString description() const;

    static RecognisedColumn describe(ParameterId id, int column, ColumnSource source, const LogLayout &layout);
};
