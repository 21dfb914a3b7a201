#pragma once

#include "core/mapping/TrimFormat.h"

#include <QString>

#include <limits>

// Gathers the trims a run reads, as logged, to tell whether they fit the trim format chosen for them: trims
// around 0 are signed percent, trims around 100 or 128 are not. Adding a trim costs no allocation.
class TrimFormatCheck final {
public:
    void add(double trim)
    {
        lowest = qMin(lowest, trim);
        highest = qMax(highest, trim);
        sum += trim;
        ++count;
    }

    // One line naming the format and the trims seen where they do not fit it; empty where they do, or where
    // no trim was read.
    QString warning(TrimFormat format) const;

private:
    double lowest = std::numeric_limits<double>::infinity();
    double highest = -std::numeric_limits<double>::infinity();
    double sum = 0;
    quint64 count = 0;
};
