#pragma once

#include "core/mapping/ParameterId.h"
#include "core/mapping/RecognisedColumn.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

class LogFile;
class ParameterDictionary;

// The column whose name came closest to a parameter left unmapped, and why it was not taken.
struct ClosestColumn {
    int column = -1;
    // Reads after "the column <name>": "holds no readings in this log", "ties with ...".
    QString reason;
};

// Which column carries which parameter in a log, beyond the dictionary's exact detection.
struct ColumnRecognition {
    // The mapped parameters only.
    QHash<ParameterId, RecognisedColumn> columns;
    // The parameters the second pass left unmapped although a column's name came close.
    QHash<ParameterId, ClosestColumn> closest;
    // Plain words for the run's log, about RPM or MAP left unmapped although a column carries its name.
    QStringList notes;

    // The dictionary's exact detection first, unchanged. Only where it leaves the analysis impossible (RPM or
    // MAP unmapped, or neither BLM Bank A nor the knock counter) does a second pass look for each parameter
    // still unmapped among the columns the dictionary left, by the words of their names (ColumnWords against
    // ParameterNames): the largest share of a column's words that names the parameter wins; a weak match, a
    // tie between two different names, or a column that fits another parameter better is left unmapped. The
    // values decide too: a column without a reading in `log`, RPM that never reaches 50 or MAP in kPa that
    // never falls to 1000 is not taken, and a column whose number never changes only where no other is left.
    // `dictionary` holds the header of `log`.
    // Where MAP is left unmapped, the engine load (percent) takes its place as the table's load axis, else the
    // MAF read with RPM (see LoadAxis), and a note says so.
    static ColumnRecognition of(const ParameterDictionary &dictionary, LogFile &log);

    // The engine load in percent as a load axis: the calculated load first, the absolute load after it. A
    // column in `taken`, or one whose readings never change or leave 0..400, is not; -1 where none is left.
    static int engine_load_column(LogFile &log, const QSet<int> &taken);
};
