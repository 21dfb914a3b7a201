#pragma once

#include "support/AnalysisWindowRig.h"

#include <QStringList>

#include <memory>

class FixtureFolder;

// An analysis window after a run over the user layout "Two cells" (MAP 50,100 by RPM 1000,2000), with that layout
// and Strict Cell chosen: six records in the cell of 1000 and 50 (a trim of 109.4), one in the cell of 2000 and
// 100, too few for a trim. The log is written into `dir`; Qt warnings while the form is built go to `warnings`.
std::unique_ptr<AnalysisWindowRig> run_two_cells(FixtureFolder &dir, QStringList &warnings);
