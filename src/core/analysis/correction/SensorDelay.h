#pragma once

#include <QString>

#include <vector>

// How long after the injection the wideband reads the exhaust, for one log.
struct SensorDelay {
    double seconds = 0;
    // How it was found, for the analysis log: "measured from the short-term trim", "the setting".
    QString how;

    // A log's delay is told from its first records up to this many: twenty minutes at fifty readings a second
    // show it as clearly as any more, and the records of a log of millions need not wait for its end.
    static constexpr size_t judged_records = 60000;

    // The lag that best lines up the changes of the engine's own fuel command (`command`: the short-term trim or
    // the EGO correction, NaN where not logged) with the changes of lambda the opposite way (more fuel, richer)
    // in the first records of a log (`times` in seconds, rising; those past `judged_records` are not looked at).
    // Used where it stands out clearly, else `setting`; no shift at all on a log slower than two readings a
    // second.
    static SensorDelay of_log(const std::vector<double> &times, const std::vector<float> &lambda,
                              const std::vector<float> &command, double setting);
};
