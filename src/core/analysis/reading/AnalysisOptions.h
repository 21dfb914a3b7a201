#pragma once

#include "core/analysis/correction/CorrectionSource.h"

#include <QStringList>

struct AnalysisColumns;

// Which analyses a run makes. MAF mode is never switched on; it is carried so that it keeps its value.
struct AnalysisOptions {
    bool blm_analysis = false;
    bool int_analysis = false;
    bool dual_bank = false;
    bool knock_analysis = false;
    bool knock_from_retard = false; // no knock counter: a rise of the knock retard is a knock
    bool maf_mode = false;
    // Where the trim vectors' corrections come from; never Automatic.
    CorrectionSource correction = CorrectionSource::Trims;
    bool ego_trim = false; // no fuel trim is mapped: the EGO correction is the closed-loop trim

    bool makes_vectors() const { return blm_analysis || ego_trim || correction != CorrectionSource::Trims; }
};

// The outcome of deciding the options from the mapped columns: the options, whether a run may go on, and the
// analysis log lines that report the decision, in order.
struct OptionDecision {
    AnalysisOptions options;
    bool ok = false;
    // BLM Bank A is mapped and MAF is not: the window turns to the VE analysis.
    bool ve_analysis_only = false;
    QStringList log_lines;
};

// `maf_mode` is the value the option had so far; it is kept while BLM Bank A and MAF are both mapped. The
// correction source as chosen for the log; the classic reading knows only the fuel trims.
OptionDecision decide_options(const AnalysisColumns &columns, bool maf_mode,
                              const CorrectionChoice &correction = CorrectionChoice());
