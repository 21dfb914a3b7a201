#pragma once

#include "core/analysis/correction/CorrectionSource.h"
#include "core/analysis/trim/TrimVector.h"

#include <QString>

#include <vector>

struct RecordRow;
struct RunResults;

// What the wideband correction needs of one record: its time, the mixture read and asked for, and the engine's
// own closed-loop correction at that moment.
struct MixtureRow {
    double time = 0;
    bool has_time = false;
    float measured = 0; // lambda; NaN where none was read
    float target = 0;   // lambda; NaN where none was logged (or supplied)
    // The closed-loop trims (or EGO correction) as a multiplier, 1 for none; counted in closed loop only.
    float trim = 1;
    bool has_trim = false;
    // The short-term trim (or EGO correction) the sensor delay is measured by; NaN where none is logged.
    float command = 0;
    bool closed_loop = true; // where no loop state is logged, the trims count as applied
    bool throttle_closed = false;
};

// The wideband correction of one log's records. The wideband reads the exhaust some time after the fuel was
// injected, so a record's measured mixture is the one read the sensor delay later: the records are held until
// the log ends, when the delay is measured from the whole log and each held record gets its correction, or is
// rejected for a reason the wideband cannot speak for it.
class WidebandRecords final {
public:
    // `delay_setting` in seconds, used where the log shows no clear delay.
    WidebandRecords(CorrectionSource source, double delay_setting);

    // Every record of the log in order; `accepted` by the filters and the steady-state rule.
    void add(const RecordRow &row, bool accepted);
    bool holds_records() const { return !times.empty(); }
    // Room for `records` more records; where it must grow, for `expected_records` more at once.
    void reserve(int records, double expected_records);
    // The log ends: the trim vectors and rejection counts go into `results`. Returns the analysis log line on the
    // delay used; empty where the log held no record.
    QString finish(RunResults &results);

private:
    struct Held {
        size_t index;
        TrimVector vector; // its trim is the fuel trims' correction, for the source "both"
        float target;
        float trim;
        bool has_trim;
        bool closed_loop;
        bool throttle_closed;
    };

    // Lambda at `time` by the readings after record `index`, NaN where the log ends first.
    double lambda_at(size_t index, double time) const;

    CorrectionSource source;
    double delay_setting;
    std::vector<double> times;
    std::vector<float> lambdas;
    std::vector<float> commands;
    std::vector<Held> held;
    double last_time = 0;
    double clock_days = 0;
};
