/*
 * Judges a record against one filter and gives filters their text and their held value. A number
 * comparison becomes a set of accepted standings, tested on the cell's number; TRUE and FALSE go
 * through a RememberedState, which asks is_true only when the cell's text differs from the last
 * one. FilterChain fetches the standings once per rule and leaves the state rules and inert
 * columns to FilterRule::accepts.
 */
#include "core/filtering/FilterRule.h"

#include "core/mapping/CsvRecord.h"
#include "core/mapping/NamedLoopState.h"
#include "core/mapping/ParameterDictionary.h"

namespace {

constexpr double lowest_filter_value = -99999;
constexpr double highest_filter_value = 99999;

bool is_true(QStringView text, StateReading states, const ParameterDictionary &dictionary)
{
    if (states == StateReading::TruthWords)
        return dictionary.is_true(text);
    if (states == StateReading::StatusCodes) {
        if (const auto closed = fuel_system_status(text))
            return *closed;
    }
    // A status code that was not recognised falls through to here. Loop-state words are tried
    // before the dictionary, so a text they settle never reaches the truth words.
    if (const auto closed = named_loop_state(text))
        return *closed;
    return dictionary.is_true(text.trimmed());
}

} // namespace

// For GreaterOrEqual the set is bits 6 and 0. Against 60, a reading of 55 is below and unequal,
// standing 1 + 4 = 5, whose bit is clear, so it fails; 60 itself has standing 0 and passes.
quint8 filter_comparison::accepted_standings(FilterOperation operation)
{
    switch (operation) {
    case FilterOperation::LessThan: return below;
    case FilterOperation::LessOrEqual: return below | equal;
    case FilterOperation::GreaterThan: return above;
    case FilterOperation::GreaterOrEqual: return above | equal;
    case FilterOperation::Equals: return equal;
    // NaN differs from every value, so this is the one operation that takes the unordered
    // standing.
    case FilterOperation::NotEquals: return below | above | unordered;
    default: return 0;
    }
}

// The text is the only key to the remembered truth, so one RememberedState must serve a single
// rule with the same reading and dictionary throughout. The characters are copied because the view
// need not outlive its record.
void RememberedState::learn(QStringView text, StateReading states, const ParameterDictionary &dictionary)
{
    last_text.setUnicode(text.data(), int(text.size()));
    last_truth = is_true(text, states, dictionary);
    known = true;
}

bool FilterRule::accepts(const CsvRecord &record, const ParameterDictionary &dictionary, QChar decimal_point) const
{
    RecordNumbers numbers(decimal_point);
    numbers.start(record);
    RememberedState state;
    return accepts(record, dictionary, numbers, state);
}

bool FilterRule::accepts(const CsvRecord &record, const ParameterDictionary &dictionary, RecordNumbers &numbers,
                         RememberedState &state) const
{
    // Tested before the operation, so even an Undefined rule lets the record through when its
    // column lies outside it.
    if (column < 0 || column >= record.size())
        return true;
    switch (operation) {
    case FilterOperation::IsTrue:
        return state.truth_of(record.field(column), states, dictionary);
    case FilterOperation::IsFalse:
        return !state.truth_of(record.field(column), states, dictionary);
    case FilterOperation::LessThan:
    case FilterOperation::LessOrEqual:
    case FilterOperation::GreaterThan:
    case FilterOperation::GreaterOrEqual:
    case FilterOperation::Equals:
    case FilterOperation::NotEquals:
        return filter_comparison::cell_accepted(numbers, column, filter_comparison::accepted_standings(operation),
                                                value);
    case FilterOperation::Undefined:
        break;
    }
    return false;
}

QString operation_text(FilterOperation operation)
{
    switch (operation) {
    case FilterOperation::LessThan: return QStringLiteral("<");
    case FilterOperation::LessOrEqual: return QStringLiteral("<=");
    case FilterOperation::GreaterThan: return QStringLiteral(">");
    case FilterOperation::GreaterOrEqual: return QStringLiteral(">=");
    case FilterOperation::Equals: return QStringLiteral("=");
    case FilterOperation::NotEquals: return QStringLiteral("!=");
    case FilterOperation::IsTrue: return QStringLiteral("TRUE");
    case FilterOperation::IsFalse: return QStringLiteral("FALSE");
    case FilterOperation::Undefined: break;
    }
    return QStringLiteral("UNDEFD");
}

QString filter_text(const FilterRule &rule, const ParameterDictionary &dictionary)
{
    const bool in_header = rule.column >= 0 && rule.column < dictionary.header().size();
    QString text = (in_header ? dictionary.header_name(rule.column) : QStringLiteral("--NONE--"))
        + QLatin1Char(' ') + operation_text(rule.operation);
    const bool takes_value = rule.operation != FilterOperation::IsTrue && rule.operation != FilterOperation::IsFalse
                             && rule.operation != FilterOperation::Undefined;
    if (takes_value)
        text += QLatin1Char(' ') + QString::number(rule.value, 'f', 2);
    return text;
}

// 59.996 becomes "60.00" and is held as 60, while 123456 is cut to 99999. Both conversions use a
// decimal point whatever the locale, so the text reads back.
double held_filter_value(double value)
{
    // The spin box rounds through its own text form first and only then holds the result within its range.
    const double rounded = QString::number(value, 'f', 2).toDouble();
    if (rounded < lowest_filter_value)
        return lowest_filter_value;
    if (rounded > highest_filter_value)
        return highest_filter_value;
    return rounded;
}
