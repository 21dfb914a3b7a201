#pragma once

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

// `maf_mode` is the value the option had so far; it is kept while BLM Bank A and MAF are both mapped.
OptionDecision decide_options(const AnalysisColumns &columns, bool maf_mode);
