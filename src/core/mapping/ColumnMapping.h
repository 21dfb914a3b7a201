#pragma once

#include "core/analysis/reading/AnalysisColumns.h"
#include "core/mapping/ColumnRecognition.h"
#include "core/mapping/ParameterId.h"
#include "core/mapping/RecognisedColumn.h"

#include <QHash>

class ParameterDictionary;

// The column of every parameter in the reference log's header, in one place: as found when the log loaded
// (by the dictionary, by its words, or remembered), then as chosen. An unmapped parameter reads -1. A run takes
// the analysis's columns from it as a copy.
class ColumnMapping final {
public:
    ColumnMapping() = default;
    // The dictionary's exact names alone for the classic parameters, the columns described by nothing but their
    // place.
    static ColumnMapping of_dictionary(const ParameterDictionary &dictionary);
    // What the recognition found, with units and conversions.
    static ColumnMapping of_recognition(const ColumnRecognition &recognition);

    int column(ParameterId id) const { return current.value(id).column; }
    bool is_mapped(ParameterId id) const { return column(id) >= 0; }
    // How the column was found, its unit and conversion; column -1 where the parameter is unmapped.
    RecognisedColumn details(ParameterId id) const { return current.value(id); }
    // The column found when the log loaded, whatever was chosen since.
    RecognisedColumn detected(ParameterId id) const { return found.value(id); }
    // For an unmapped parameter found by nothing, the column whose name came closest and why it was refused.
    ClosestColumn closest(ParameterId id) const;

    // Another column (or -1, none) with how it came to be chosen; it stays until the next choice or restore.
    void choose(ParameterId id, const RecognisedColumn &column);
    // Back to the column found when the log loaded.
    void restore(ParameterId id);

    AnalysisColumns analysis_columns() const;

private:
    QHash<ParameterId, RecognisedColumn> found;
    QHash<ParameterId, RecognisedColumn> current;
    QHash<ParameterId, ClosestColumn> refused;
};
