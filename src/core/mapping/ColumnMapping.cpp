/*
 * Keeps two maps: found, filled by the two factories, and current, which starts as a copy of it
 * and is what choose and restore change and a run reads. Since neither of them touches found,
 * restore can undo any number of choices.
 */
#include "core/mapping/ColumnMapping.h"

#include "core/mapping/ParameterDictionary.h"

ColumnMapping ColumnMapping::of_dictionary(const ParameterDictionary &dictionary)
{
    ColumnMapping mapping;
    for (int number = first_detectable_parameter; number <= last_classic_parameter; ++number) {
        const auto id = static_cast<ParameterId>(number);
        RecognisedColumn column;
        column.column = dictionary.detect_parameter(id);
        if (column.column >= 0)
            mapping.found.insert(id, column);
    }
    mapping.current = mapping.found;
    return mapping;
}

ColumnMapping ColumnMapping::of_recognition(const ColumnRecognition &recognition)
{
    ColumnMapping mapping;
    mapping.found = recognition.columns;
    mapping.current = mapping.found;
    mapping.refused = recognition.closest;
    return mapping;
}

ClosestColumn ColumnMapping::closest(ParameterId id) const
{
    // A refusal is reported only while the parameter is unmapped, so choosing a column hides it
    // and choosing -1 brings it back.
    return is_mapped(id) ? ClosestColumn() : refused.value(id);
}

void ColumnMapping::choose(ParameterId id, const RecognisedColumn &column)
{
    current.insert(id, column);
}

void ColumnMapping::restore(ParameterId id)
{
    const auto detected = found.constFind(id);
    if (detected == found.cend())
        current.remove(id);
    else
        current.insert(id, *detected);
}

AnalysisColumns ColumnMapping::analysis_columns() const
{
    AnalysisColumns columns;
    for (const ParameterId id : analysis_parameters())
        columns.set_column(id, column(id));
    return columns;
}
