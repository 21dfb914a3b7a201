#pragma once

#include "core/analysis/trim/PlainTrimCells.h"
#include "core/analysis/layouts/TableLayout.h"
#include "core/analysis/trim/TrimMethod.h"
#include "core/analysis/trim/TrimVector.h"
#include "core/tuning/TuneValues.h"

#include <QString>
#include <QThread>
#include <QVector>

#include <optional>

// The method list in its order, its names ("Geometric", "Strict Cell", "Loose Cell") and the numbers the list
// carries as item data; any other number is no method.
const QVector<TrimMethod> &trim_methods();
QString trim_method_name(TrimMethod method);
std::optional<TrimMethod> trim_method_from_number(int number);

// Every cell of a layout, indexed by RPM index and MAP index.
class TrimCells final {
public:
    TrimCells() = default;
    TrimCells(int rpm_count, int map_count) : rpm_cells(rpm_count), map_cells(map_count),
        results(rpm_count * map_count) {}

    int rpm_count() const { return rpm_cells; }
    int map_count() const { return map_cells; }
    const CellResult &at(int r, int m) const { return results[r * map_cells + m]; }
    CellResult &at(int r, int m) { return results[r * map_cells + m]; }

private:
    int rpm_cells = 0;
    int map_cells = 0;
    QVector<CellResult> results;
};

// The whole table, equal bit for bit to plain_cell for every cell. Each vector visits only the cells it can
// reach (its own cells for the cell methods; the cells within the noise floor's distance for Geometric, when
// the settings bound that distance), and every cell still sums its vectors in list order. The RPM rows are
// shared out among up to `threads` threads, this one included; a row is summed by one thread alone, so the
// cells do not depend on the number of threads.
TrimCells compute_trim_cells(TrimMethod method, const QVector<TrimVector> &vectors, const TableLayout &layout,
                             const TuneValues &tune, int threads = QThread::idealThreadCount());
