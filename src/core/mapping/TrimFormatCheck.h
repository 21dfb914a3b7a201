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
        // In thousandths, as an integer: the sum is then the same whatever order pieces of a log are added in.
        thousandths += qint64(qBound(-1e9, trim, 1e9) * 1000);
        ++count;
    }
    // Adds what another check gathered, as if its trims had been added here.
    void merge(const TrimFormatCheck &other)
    {
        lowest = qMin(lowest, other.lowest);
        highest = qMax(highest, other.highest);
        thousandths += other.thousandths;
        count += other.count;
    }

    // One line naming the format and the trims seen where they do not fit it; empty where they do, or where
    // no trim was read.
    QString warning(TrimFormat format) const;

private:
    double lowest = std::numeric_limits<double>::infinity();
    double highest = -std::numeric_limits<double>::infinity();
    qint64 thousandths = 0;
    quint64 count = 0;
};
