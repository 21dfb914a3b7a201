/*
 * Ties each parameter of the analysis to the field that holds its log column. One switch answers
 * with a pointer to the member, and both reading and setting go through it, so the two cannot
 * disagree about which field belongs to a parameter.
 */
#include "core/analysis/reading/AnalysisColumns.h"

namespace {

// The member that holds a parameter's column, or none for a parameter the analysis does not read.
int AnalysisColumns::*member_of(ParameterId id)
{
    switch (id) {
    case ParameterId::Rpm: return &AnalysisColumns::rpm;
    case ParameterId::Map: return &AnalysisColumns::map;
    case ParameterId::Maf: return &AnalysisColumns::maf;
    case ParameterId::BlmBankA: return &AnalysisColumns::blm_bank_a;
    case ParameterId::BlmBankB: return &AnalysisColumns::blm_bank_b;
    case ParameterId::IntBankA: return &AnalysisColumns::int_bank_a;
    case ParameterId::IntBankB: return &AnalysisColumns::int_bank_b;
    case ParameterId::KnockCounter: return &AnalysisColumns::knock_counter;
    case ParameterId::KnockRetard: return &AnalysisColumns::knock_retard;
    case ParameterId::MeasuredMixture: return &AnalysisColumns::measured_mixture;
    case ParameterId::TargetMixture: return &AnalysisColumns::target_mixture;
    case ParameterId::EgoCorrection: return &AnalysisColumns::ego_correction;
    // A parameter without a case here is ignored by set_column and reads as -1, so a new field has
    // no effect until it gets its case.
    default: return nullptr;
    }
}

} // namespace

int AnalysisColumns::column(ParameterId id) const
{
    const auto member = member_of(id);
    return member ? this->*member : -1;
}

void AnalysisColumns::set_column(ParameterId id, int column)
{
    if (const auto member = member_of(id))
        this->*member = column;
}

const QVector<ParameterId> &analysis_parameters()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    // It lists the same parameters as the switch in member_of, and the two have to be extended
    // together.
    static const QVector<ParameterId> parameters{
        ParameterId::Rpm,      ParameterId::Map,      ParameterId::Maf,      ParameterId::BlmBankA,
        ParameterId::BlmBankB, ParameterId::IntBankA, ParameterId::IntBankB, ParameterId::KnockCounter,
        ParameterId::KnockRetard, ParameterId::MeasuredMixture, ParameterId::TargetMixture,
        ParameterId::EgoCorrection,
    };
    return parameters;
}

