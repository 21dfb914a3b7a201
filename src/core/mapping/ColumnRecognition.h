#pragma once

#include "core/mapping/ParameterId.h"
#include "core/mapping/RecognisedColumn.h"

#include <QHash>
#include <QStringList>

class LogFile;
class ParameterDictionary;

// Which column carries which parameter in a log, beyond the dictionary's exact detection.
struct ColumnRecognition {
    // The mapped parameters only.
    QHash<ParameterId, RecognisedColumn> columns;
    // Plain words for the run's log, about RPM or MAP left unmapped although a column carries its name.
    QStringList notes;

    // The dictionary's exact detection first, unchanged. Only where it leaves the analysis impossible (RPM or
    // MAP unmapped, or neither BLM Bank A nor the knock counter) does a second pass look for each parameter
    // still unmapped among close names: the dictionary's and the loggers' names (a resource beside the
    // dictionary), normalised as ColumnName does, in that order, each name against the columns left to right.
    // The second pass only takes a column that holds a reading in some record of `log`, which it reads.
    // `dictionary` holds the header of `log`.
    static ColumnRecognition of(const ParameterDictionary &dictionary, LogFile &log);
};
