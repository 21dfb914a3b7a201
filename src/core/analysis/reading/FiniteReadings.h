#pragma once

struct RunResults;

// Drops the trim vectors and knock points holding a reading that is not finite as the analysis keeps it: a
// number in a log cell can be finite as text yet beyond a float's range (a MAP of 1e39), and nothing that is
// not a number may reach a table, a picture or a file. Counts what it drops in `readings_not_finite`.
void drop_non_finite_readings(RunResults &results);
