#pragma once

// What the benchmarks measure of their own process.

// CPU time of the whole process so far, user and system, in seconds: on a busy machine the wall clock also
// counts the time other programs ran.
double cpu_seconds();

// Linux keeps the largest resident set of the process until told to forget it: after this, the peak counts
// from what the program holds now.
void reset_peak_memory();

// The largest resident set since the last reset, in MiB.
double peak_memory_mib();
