/*
 * Judges the trims by how each trim column was recognised, not by their values.
 */
#include "core/mapping/SignedPercentTrims.h"

#include "core/mapping/ColumnRecognition.h"

bool trims_are_signed_percent(const ColumnRecognition &recognition)
{
    if (!recognition.columns.contains(ParameterId::BlmBankA))
        return false;
    for (const ParameterId id : {ParameterId::BlmBankA, ParameterId::BlmBankB, ParameterId::IntBankA,
                                 ParameterId::IntBankB}) {
        // A trim column the log lacks does not count against the answer; one found by any source
        // other than CloseName does.
        const auto found = recognition.columns.constFind(id);
        if (found != recognition.columns.cend() && found->source != ColumnSource::CloseName)
            return false;
    }
    return true;
}
