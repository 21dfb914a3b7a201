#pragma once

#include "core/analysis/knock/KnockPoint.h"
#include "core/analysis/trim/TrimVector.h"
#include "core/mapping/TrimFormatCheck.h"

#include <QVector>

// What a run leaves for the trim table and the knock map.
struct RunResults {
    QVector<TrimVector> trim_vectors;
    // Beside each trim vector, in step with it, the averaged column's reading (NaN where the record held none);
    // empty when the run averaged no column.
    QVector<float> averaged_readings;
    QVector<KnockPoint> knock_points;
    quint64 records_accepted = 0;
    quint64 records_rejected = 0;
    // The BLM Bank A values as logged, to tell whether they fit the trim format.
    TrimFormatCheck trim_check;
    quint64 records_unsteady = 0; // of the rejected: passed every filter, held back by the steady-state rule
    QVector<quint64> rejected_by_filter; // per filter, in evaluation order
    QVector<quint64> wideband_rejected; // by WidebandRejection, where the wideband correction ran
    quint64 readings_not_finite = 0; // trim vectors and knock points dropped for a reading beyond any number
};
