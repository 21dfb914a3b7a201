#pragma once

#include "core/mapping/ParameterId.h"

#include <QVector>

// The log columns of the parameters an analysis reads, -1 where a parameter is not mapped. A run takes
// them once, before it lets any event run, so nothing the user changes meanwhile reaches the records.
struct AnalysisColumns {
    int rpm = -1;
    int map = -1;
    int maf = -1;
    int blm_bank_a = -1;
    int blm_bank_b = -1;
    int int_bank_a = -1;
    int int_bank_b = -1;
    int knock_counter = -1;
    int knock_retard = -1;
    int measured_mixture = -1;
    int target_mixture = -1;
    int ego_correction = -1;

    // Other parameters play no part in an analysis: they read -1 and setting them changes nothing.
    int column(ParameterId id) const;
    void set_column(ParameterId id, int column);
    bool is_mapped(ParameterId id) const { return column(id) != -1; }
};

// The parameters an analysis reads, each with a mapping row, in the order the rows show them.
const QVector<ParameterId> &analysis_parameters();

