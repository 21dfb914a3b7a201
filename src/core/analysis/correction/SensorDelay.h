#pragma once

#include <QString>

#include <vector>

// How long after the injection the wideband reads the exhaust, for one log.
struct SensorDelay {
    double seconds = 0;
    // How it was found, for the analysis log: "measured from the short-term trim", "the setting".
    QString how;

    // The lag that best lines up the changes of the engine's own fuel command (`command`: the short-term trim or
    // the EGO correction, NaN where not logged) with the changes of lambda the opposite way (more fuel, richer)
    // in a log of `times` (seconds, rising). Used where it stands out clearly, else `setting`; no shift at all
    // on a log slower than two readings a second.
    static SensorDelay of_log(const std::vector<double> &times, const std::vector<float> &lambda,
                              const std::vector<float> &command, double setting);
};
