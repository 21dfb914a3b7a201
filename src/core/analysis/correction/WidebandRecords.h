#pragma once

#include "core/analysis/correction/CorrectionSource.h"
#include "core/analysis/correction/SensorDelay.h"
#include "core/analysis/trim/TrimVector.h"

#include <QString>

#include <optional>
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
// injected, so a record's measured mixture is the one read the sensor delay later. The delay is measured from
// the log's first records, which are held until it is known; from then on a record is held only until the
// reading a delay after it has come in, and the records held are lined up a few hundred at a time. Each record
// then gets its correction, or is rejected for a reason the wideband cannot speak for it. What is held is
// bounded by the delay, not by the length of the log.
class WidebandRecords final {
public:
    // `delay_setting` in seconds, used where the log shows no clear delay.
    WidebandRecords(CorrectionSource source, double delay_setting);

    // Every record of the log in order; `accepted` by the filters and the steady-state rule, and counted as
    // accepted in `results` already. The records whose later reading has come in go into `results`, a few
    // hundred at a time.
    void add(const RecordRow &row, bool accepted, RunResults &results);
    // The log ends: the records still held go into `results`. Returns the analysis log line on the delay used;
    // empty where the log held no record.
    QString finish(RunResults &results);

private:
    struct Held {
        size_t index; // of the record in its log
        TrimVector vector; // its trim is the fuel trims' correction, for the source "both"
        float target;
        float trim;
        bool has_trim;
        bool closed_loop;
        bool throttle_closed;
    };

    void measure_delay();
    // Corrects the records held, oldest first, as far as the readings after them reach; all of them where the
    // log has ended.
    void correct_held(RunResults &results, bool log_ended);
    // Lambda at the held record's time plus the delay, by the readings after it: NaN where the log ends first
    // or time goes back before it; none where that is not known until more records come in.
    std::optional<double> lambda_later(const Held &record, bool log_ended);
    void correct(const Held &record, double measured, RunResults &results) const;
    // Lets go of the readings and records no record held needs any more.
    void forget_used();
    double time_at(size_t index) const { return times[index - first_reading]; }
    float lambda_at(size_t index) const { return lambdas[index - first_reading]; }

    CorrectionSource source;
    double delay_setting;
    std::optional<SensorDelay> delay; // none while it is being measured
    size_t records = 0; // of the log so far
    // The readings of the log's records from `first_reading` on: every one while the delay is measured, from the
    // oldest record held on after that.
    size_t first_reading = 0;
    std::vector<double> times;
    std::vector<float> lambdas;
    std::vector<float> commands; // while the delay is measured
    std::vector<Held> held; // accepted records from `next_held` on are waiting for their later reading
    size_t next_held = 0;
    // The reading the record at `next_held` looks on from for the one a delay after it: those before are too
    // early for it.
    size_t look_from = 0;
    double last_time = 0;
    double clock_days = 0;
};
