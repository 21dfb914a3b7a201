#pragma once

#include "core/filtering/FilterOperation.h"
#include "core/filtering/StateReading.h"
#include "core/mapping/RecordNumbers.h"

#include <QString>

#include <cstring>

class CsvRecord;
class ParameterDictionary;

// The last text a TRUE or FALSE filter read and its truth: a state column holds the same word for long
// stretches, and comparing a word with the last one costs far less than reading it again.
class RememberedState final {
public:
    bool truth_of(QStringView text, StateReading states, const ParameterDictionary &dictionary)
    {
        // Compared here rather than through the library's general string comparison, which costs more than the
        // few characters of a state word.
        const bool same = known && text.size() == last_text.size()
            && std::memcmp(text.data(), last_text.constData(), size_t(text.size()) * sizeof(QChar)) == 0;
        if (!same)
            learn(text, states, dictionary);
        return last_truth;
    }

private:
    // Out of line: a state column rarely changes its word.
    void learn(QStringView text, StateReading states, const ParameterDictionary &dictionary);

    QString last_text;
    bool last_truth = false;
    bool known = false;
};

// One record filter: a column of the record, a comparison and the value it compares with. The filter row
// holds these on screen; the window's run and the command line evaluate them through here alike.
struct FilterRule {
    qint32 column = -1;
    FilterOperation operation = FilterOperation::Undefined;
    double value = 0;
    StateReading states = StateReading::TruthWords; // for TRUE and FALSE

    // A column outside the record makes the rule inert: it accepts every record and reads nothing. Numbers
    // are read with the log's decimal point.
    bool accepts(const CsvRecord &record, const ParameterDictionary &dictionary,
                 QChar decimal_point = QLatin1Char('.')) const;
    // The same, with the record's numbers read through `numbers`, started on `record`, and the state this
    // rule read last in `state`.
    bool accepts(const CsvRecord &record, const ParameterDictionary &dictionary, RecordNumbers &numbers,
                 RememberedState &state) const;

    friend bool operator==(const FilterRule &a, const FilterRule &b)
    {
        return a.column == b.column && a.operation == b.operation && a.value == b.value && a.states == b.states;
    }
    friend bool operator!=(const FilterRule &a, const FilterRule &b) { return !(a == b); }
};

// How a number stands against a filter's value: equal, unordered (NaN), below or above, each a bit numbered by
// the three comparisons (<, >, !=) that tell it. Every comparison accepts a set of standings, so a filter
// compares with a shift instead of a switch.
namespace filter_comparison {

constexpr quint8 equal = 1 << 0;
constexpr quint8 unordered = 1 << 4;
constexpr quint8 below = 1 << 5;
constexpr quint8 above = 1 << 6;

// The standings an operation accepts: those for which the comparison it names holds. None for an operation
// that compares no number.
quint8 accepted_standings(FilterOperation operation);

// Whether `number` stands against `value` in one of the `accepted` standings, as the comparison operators of
// doubles judge it.
inline bool accepts(quint8 accepted, double number, double value)
{
    const unsigned standing =
        unsigned(number < value) | unsigned(number > value) << 1 | unsigned(number != value) << 2;
    return (accepted >> standing & 1) != 0;
}

// Whether the cell in `column` holds a number standing in one of the `accepted` standings. Text that is not a
// number fails every comparison, "!=" included.
inline bool cell_accepted(RecordNumbers &numbers, int column, quint8 accepted, double value)
{
    bool is_number = false;
    const double number = numbers.value(column, &is_number);
    return is_number && accepts(accepted, number, value);
}

} // namespace filter_comparison

// The short text the filter row's operation button shows ("<", "<=", ..., "UNDEFD" for any other code).
QString operation_text(FilterOperation operation);

// The filter as its row shows it: the column name ("--NONE--" outside the header), the operation and, for a
// comparison, the value with two decimals, e.g. "Coolant Temp >= 60.00" or "Closed Loop TRUE".
QString filter_text(const FilterRule &rule, const ParameterDictionary &dictionary);

// The value a filter row's value box ends up holding when given this value: rounded to two decimals the way
// a double spin box rounds, then held within -99999..99999.
double held_filter_value(double value);
