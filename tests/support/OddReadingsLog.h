#pragma once

#include <QByteArray>

// A log with records in both cells of the two-cell layout and knock rises among them, ending in readings beyond
// a float's range: a MAP of 1e39 on a knock record, and a BLM of 1e39.
QByteArray odd_readings_log();
