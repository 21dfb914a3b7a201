#pragma once

#include <QString>

// How far one cell's correction was from 100 in an earlier result and is now.
struct CellProgress {
    bool compared = false; // both results have the breakpoints and a correction there
    double before = 0;     // |correction - 100| then, in percent points
    double now = 0;        // and now

    bool converging() const { return compared && now < before; }
    bool diverging() const { return compared && now > before; }
};

// A cell's progress as the Progress view writes it: "9.4 → 3.1" (percent points from 100 then and now), or
// "---" where it was not compared.
QString progress_text(const CellProgress &progress);
