#pragma once

// One accepted log record reduced to its place on the RPM x MAP grid and its combined fuel trim in percent
// (100 = no correction, above 100 the computer added fuel).
struct TrimVector {
    float rpm = 0;
    float map = 0;
    float maf = 0;
    float trim = 0;
};
