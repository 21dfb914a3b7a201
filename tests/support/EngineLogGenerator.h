#pragma once

#include "core/analysis/layouts/TableLayout.h"

#include <QByteArray>
#include <QString>

// A datalog of a simulated engine whose fuel table is wrong by a known factor in every cell, to test a
// correction against the truth rather than against itself. The engine visits the cells of layout() in a
// shuffled order: a tip-in or a throttle lift (throttle and MAP ramps with a lean or rich spike) to each cell,
// then a dwell mid-cell (a cell holds the readings above the breakpoint before it up to its own). It runs closed
// loop toward lambda 1 in the cells up to 80 kPa, open loop at power enrichment (lambda 0.85) in those above. The closed loop is a short-term trim integrating the error the engine computer's own
// sensor sees, with a long-term trim per cell learning part of it, so the trims correct part of the error with a
// lag of their own. The wideband reads the actual mixture a transport delay late, with noise; it reads 0 while it
// warms up, and off the scale in the deceleration fuel cuts that follow some visits.
//
// Columns: Time (s), Engine RPM, MAP (kPa), TPS (%), Coolant Temp, Closed Loop (1/0), LTFT and STFT (signed
// percent), Lambda, Target Lambda.
struct EngineLogShape {
    double readings_per_second = 20;
    double sensor_delay = 0.25; // seconds from the injection to the wideband's reading
    double lambda_noise = 0.004; // standard deviation of the wideband's reading
    double dwell_seconds = 6;
    int visits_per_cell = 2;
    unsigned seed = 1;
};

class EngineLogGenerator final {
public:
    explicit EngineLogGenerator(const EngineLogShape &shape) : shape(shape) {}

    // The grid the engine visits.
    static TableLayout layout();
    // The true VE over the table's VE in the cell (RPM index, MAP index): the correction that makes it right.
    static double planted_error(int rpm_index, int map_index);
    // Open loop at power enrichment: the fuel trims say nothing there.
    static bool open_loop(int map_index);

    // The whole log as CSV text.
    QByteArray csv() const;
    // The log written to `path`; false where it could not be.
    bool write(const QString &path) const;

private:
    EngineLogShape shape;
};
