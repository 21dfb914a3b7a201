/*
 * Maps log columns to parameters in stages that each narrow the next. Exact dictionary hits claim
 * their columns first; the remaining headers are matched by words, and only columns with a strong
 * match are then read for their values. Those readings rule candidates out and reorder them, a
 * contest settles columns wanted by several parameters, and a load axis is sought last if MAP is
 * still unmapped. The log has one shared read position, which each reading step rewinds before it
 * starts, so the steps must run one after another.
 */
#include "core/mapping/ColumnRecognition.h"

#include "core/mapping/ColumnSample.h"
#include "core/mapping/ColumnWords.h"
#include "core/mapping/CsvRecord.h"
#include "core/mapping/LoadAxis.h"
#include "core/mapping/LogFile.h"
#include "core/mapping/ParameterDictionary.h"
#include "core/mapping/ParameterNames.h"
#include "core/mapping/ReadNumber.h"

#include <QSet>

#include <algorithm>

namespace {

// RPM and MAP are both required, plus any one of the other three: a log with RPM, MAP and knock
// retard alone passes.
bool analysis_possible(const QHash<ParameterId, RecognisedColumn> &columns)
{
    return columns.contains(ParameterId::Rpm) && columns.contains(ParameterId::Map)
        && (columns.contains(ParameterId::BlmBankA) || columns.contains(ParameterId::KnockCounter)
            || columns.contains(ParameterId::KnockRetard));
}

// Closed-loop and enrichment columns are read as states, often words; every other parameter as a number.
bool is_state(ParameterId id)
{
    return id == ParameterId::ClosedLoop || id == ParameterId::Wot;
}

// Where the dictionary's exact names already make an analysis possible, the parameters that still change what
// it concludes are looked for by close name: the throttle for the steady-state rule, coolant and loop state
// for the automatic filters, the wideband's parameters, which any log may carry beside them, and the MAF, which
// the user may take as the load axis.
bool looked_for_beside_the_dictionary(ParameterId id)
{
    return id == ParameterId::TpsPercent || id == ParameterId::CoolantTemp || id == ParameterId::ClosedLoop
        || id == ParameterId::MeasuredMixture || id == ParameterId::TargetMixture || id == ParameterId::EgoCorrection
        || id == ParameterId::Maf;
}

// Below it no engine runs; above it no manifold pressure in kPa lies.
constexpr double lowest_running_rpm = 50;
constexpr double highest_map_kpa = 1000;

// What the records of a log hold in one column.
struct ColumnValues {
    // Starts true and is narrowed by each parameter that wants the column: one numeric parameter
    // among them is enough to have it read as numbers.
    bool read_as_state = true;
    bool wants_running_rpm = false; // reading may stop only once the column reaches lowest_running_rpm
    bool wants_map_kpa = false;     // ... once it falls to highest_map_kpa
    bool has_reading = false;
    bool varies = false;
    double first = 0;
    double lowest = 0;
    double highest = 0;

    void add(QStringView text, QChar decimal_point)
    {
        if (read_as_state) {
            // Any text but blank and "-" counts as a state reading. The words themselves are not
            // kept, so varies stays false for such a column.
            const QStringView words = text.trimmed();
            if (!words.isEmpty() && words != QLatin1String("-"))
                has_reading = true;
            return;
        }
        bool is_number = false;
        const double value = read_number(text, &is_number, decimal_point);
        if (!is_number)
            return;
        // The first number seeds all three fields; starting from their zeros would make lowest 0
        // for a column that reads 30 to 100.
        if (!has_reading) {
            has_reading = true;
            first = lowest = highest = value;
            return;
        }
        varies = varies || value != first;
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
    }

    bool settled() const
    {
        if (read_as_state)
            return has_reading;
        // A constant column never settles and is read to the end of the log. For an RPM candidate
        // reading 0, 20, 800 the 20 sets varies, but reading goes on to the 800, since
        // values_refusal judges by the highest value seen.
        return has_reading && varies && (!wants_running_rpm || highest >= lowest_running_rpm)
            && (!wants_map_kpa || lowest <= highest_map_kpa);
    }
};

// Reads the records until every column is settled or the log ends.
void read_values(LogFile &log, QHash<int, ColumnValues> &values)
{
    QVector<int> pending = values.keys().toVector();
    CsvRecord record;
    log.rewind();
    while (!pending.isEmpty() && log.read_record(record)) {
        // The index advances only when the column stays, because a removal moves the next one into
        // its place. Settled columns drop out, so later records cost less.
        for (int i = 0; i < pending.size();) {
            ColumnValues &column = values[pending[i]];
            column.add(record.field(pending[i]), log.layout().decimal_point);
            if (column.settled())
                pending.remove(i);
            else
                ++i;
        }
    }
}

// Why the values rule the column out for the parameter; empty where they do not.
QString values_refusal(ParameterId id, int column, const ColumnValues &values, const LogLayout &layout)
{
    if (!values.has_reading)
        return QStringLiteral("holds no readings in this log");
    // This speaks for the whole log: read_values gives up on an RPM column early only after seeing
    // 50 or more, so a lower maximum here means the log was read to its end.
    if (id == ParameterId::Rpm && values.highest < lowest_running_rpm)
        return QStringLiteral("reads below 50 throughout, too low for RPM");
    // The column's unit is read only here: a wide header holds many candidates and few of them read so high.
    if (id == ParameterId::Map && values.lowest > highest_map_kpa
        && !RecognisedColumn::describe(id, column, ColumnSource::CloseName, layout).conversion.changes_values())
        return QStringLiteral("reads above 1000 throughout, too high for MAP in kPa");
    return QString();
}

struct Candidate {
    int column = -1;
    NameMatch match;
};

// Names that read the same are duplicates, not rivals, so the tie check lets the first of them
// win. Bank and trim kind are compared separately because ColumnWords takes them out of the words.
bool same_name(const ColumnWords &a, const ColumnWords &b)
{
    return a.words == b.words && a.bank == b.bank && a.kind == b.kind;
}

// The calculated load first, the absolute load after it; see ColumnRecognition::engine_load_column.
int engine_load_column_of(const QVector<ColumnWords> &column_words, const QSet<int> &taken, LogFile &log)
{
    for (const bool absolute : {false, true}) {
        for (int column = 0; column < column_words.size(); ++column) {
            const QStringList &words = column_words[column].words;
            const bool names_load = words.contains(QLatin1String("load"))
                && (words.contains(QLatin1String("engine")) || words.contains(QLatin1String("calculated")));
            if (taken.contains(column) || !names_load || words.contains(QLatin1String("absolute")) != absolute)
                continue;
            // Sampling reads up to 20000 records a column, so it follows the name tests. A column
            // constantly at 0 fails because its lowest equals its highest, and one reading -1 to
            // 90 fails on its sign.
            const ColumnSample sample = ColumnSample::of(log, column);
            if (sample.count > 0 && sample.lowest != sample.highest && sample.lowest >= 0 && sample.highest <= 400)
                return column;
        }
    }
    return -1;
}

QSet<int> taken_columns(const QHash<ParameterId, RecognisedColumn> &columns)
{
    QSet<int> taken;
    for (const RecognisedColumn &column : columns)
        taken.insert(column.column);
    return taken;
}

// Where a log holds neither manifold pressure nor an engine load, its MAF read with RPM is the load axis: a
// MAF in an air-flow unit whose readings change.
bool maf_gives_load(const QHash<ParameterId, RecognisedColumn> &columns, LogFile &log)
{
    // RPM is needed as well, because this load is air per revolution. The checks on name and unit
    // come before the costlier sampling.
    const auto maf = columns.constFind(ParameterId::Maf);
    if (maf == columns.cend() || !columns.contains(ParameterId::Rpm)
        || !is_air_flow(log.layout().header.value(maf->column), maf->unit))
        return false;
    const ColumnSample sample = ColumnSample::of(log, maf->column);
    return sample.count > 0 && sample.lowest != sample.highest && sample.lowest >= 0;
}

} // namespace

ColumnRecognition ColumnRecognition::of(const ParameterDictionary &dictionary, LogFile &log)
{
    ColumnRecognition recognition;
    const LogLayout &layout = log.layout();
    // Holds the dictionary's columns only. Second-pass choices are not added, so several
    // parameters may still compete for one column further down.
    QSet<int> taken;
    for (int number = first_detectable_parameter; number <= last_detectable_parameter; ++number) {
        const auto id = static_cast<ParameterId>(number);
        const int column = dictionary.detect_parameter(id);
        if (column >= 0) {
            recognition.columns.insert(id, RecognisedColumn::describe(id, column, ColumnSource::Dictionary, layout));
            taken.insert(column);
        }
    }
    // Fixed before the second pass adds anything. When true, unmapped parameters outside
    // looked_for_beside_the_dictionary are skipped and get no closest entry either.
    const bool dictionary_enough = analysis_possible(recognition.columns);

    const ParameterNames &names = ParameterNames::table();
    QVector<ColumnWords> column_words;
    QVector<ParameterNames::Matches> column_matches;
    column_words.reserve(layout.header.size());
    column_matches.reserve(layout.header.size());
    for (const QString &name : layout.header) {
        column_words.append(ColumnWords::read(name));
        column_matches.append(names.matches(names.known_words(column_words.back())));
    }

    // Every parameter still unmapped with the columns whose names fit it, best first.
    QVector<QPair<ParameterId, QVector<Candidate>>> candidates;
    // Keyed by column, not by parameter: a column that fits several parameters is read once, with
    // their needs combined.
    QHash<int, ColumnValues> values;
    for (int number = first_detectable_parameter; number <= last_detectable_parameter; ++number) {
        const auto id = static_cast<ParameterId>(number);
        if (recognition.columns.contains(id) || (dictionary_enough && !looked_for_beside_the_dictionary(id)))
            continue;
        QVector<Candidate> fitting;
        for (int column = 0; column < column_words.size(); ++column) {
            const NameMatch &match = column_matches[column][number];
            if (match.found() && !taken.contains(column))
                fitting.append({column, match});
        }
        if (fitting.isEmpty())
            continue;
        // The sort is stable, so equally good names keep their header order and the leftmost is
        // tried first.
        std::stable_sort(fitting.begin(), fitting.end(), [](const Candidate &a, const Candidate &b) {
            return a.match.better_than(b.match);
        });
        // Weak matches stay in fitting only to explain a refusal; they register no column for
        // reading.
        for (const Candidate &candidate : fitting) {
            if (candidate.match.weak())
                continue;
            ColumnValues &column = values[candidate.column];
            column.read_as_state = column.read_as_state && is_state(id);
            column.wants_running_rpm = column.wants_running_rpm || id == ParameterId::Rpm;
            column.wants_map_kpa = column.wants_map_kpa || id == ParameterId::Map;
        }
        candidates.append({id, fitting});
    }
    // Must follow the loop above, which registers the columns to read, and precede the one below,
    // which judges them.
    read_values(log, values);

    QHash<ParameterId, Candidate> chosen;
    for (const auto &entry : candidates) {
        const ParameterId id = entry.first;
        QVector<Candidate> viable;
        ClosestColumn by_words;
        ClosestColumn by_values;
        for (const Candidate &candidate : entry.second) {
            if (candidate.match.weak()) {
                if (by_words.column < 0)
                    by_words = {candidate.column, QStringLiteral("names ") + ParameterDictionary::parameter_name(id)
                                                      + QStringLiteral(" only among other words")};
                continue;
            }
            const QString why = values_refusal(id, candidate.column, values.value(candidate.column), layout);
            if (why.isEmpty())
                viable.append(candidate);
            else if (by_values.column < 0)
                by_values = {candidate.column, why};
        }
        // Every candidate was weak or refused, so at least one of the two reasons is set. The one
        // from the values comes first, because that column's name did fit.
        if (viable.isEmpty()) {
            recognition.closest.insert(id, by_values.column >= 0 ? by_values : by_words);
            continue;
        }
        // A number that never changes is a poor reading of any parameter: taken only where nothing else is left.
        if (!is_state(id)) {
            // Moves varying columns ahead without disturbing the name order within each group: the
            // best name, if its column is constant, falls behind a poorer name whose column
            // varies.
            std::stable_partition(viable.begin(), viable.end(),
                                  [&values](const Candidate &c) { return values.value(c.column).varies; });
        }
        const Candidate &best = viable.first();
        // A tie needs equal match quality, equal varies and names that read differently. The
        // parameter then stays unmapped rather than falling to whichever column stands further
        // left. Columns with the same words, bank and kind do not tie, and the first is taken.
        if (viable.size() > 1 && viable[1].match.as_good_as(best.match)
            && values.value(viable[1].column).varies == values.value(best.column).varies
            && !same_name(column_words[viable[1].column], column_words[best.column])) {
            recognition.closest.insert(id, {best.column, QStringLiteral("ties with ") + layout.header.at(viable[1].column)});
            continue;
        }
        chosen.insert(id, best);
    }

    // A column goes to the parameter its name fits best; the others are left unmapped.
    for (auto entry = chosen.cbegin(); entry != chosen.cend(); ++entry) {
        // Each choice is compared with every other one on the same column. On an equal fit the
        // lower ParameterId wins, so the mapping does not depend on the hash's order. A loser is
        // not given its next candidate.
        ParameterId owner = entry.key();
        for (auto other = chosen.cbegin(); other != chosen.cend(); ++other) {
            if (other.value().column == entry.value().column
                && (other.value().match.better_than(entry.value().match)
                    || (other.value().match.as_good_as(entry.value().match) && other.key() < entry.key())))
                owner = other.key();
        }
        if (owner == entry.key()) {
            recognition.columns.insert(entry.key(), RecognisedColumn::describe(entry.key(), entry.value().column,
                                                                               ColumnSource::CloseName, layout));
        } else {
            recognition.closest.insert(entry.key(), {entry.value().column, QStringLiteral("fits ")
                                                         + ParameterDictionary::parameter_name(owner)
                                                         + QStringLiteral(" better")});
        }
    }

    if (!recognition.columns.contains(ParameterId::Map)) {
        // The taken set is rebuilt because columns won in the second pass are not in the local
        // one; a load column already claimed by another parameter cannot serve again.
        const int load = engine_load_column_of(column_words, taken_columns(recognition.columns), log);
        if (load >= 0) {
            recognition.columns.insert(ParameterId::Map, RecognisedColumn::describe(ParameterId::Map, load,
                                                                                    ColumnSource::EngineLoad, layout));
            recognition.notes.append(QStringLiteral("MAP: the log holds no manifold pressure; its engine load, the "
                                                    "column ")
                                     + layout.header.at(load)
                                     + QStringLiteral(", is the table's load axis (percent) instead."));
        } else if (maf_gives_load(recognition.columns, log)) {
            const int maf = recognition.columns.value(ParameterId::Maf).column;
            // The same column now serves both Maf and Map; the source MafPerRevolution marks its
            // use as the load axis.
            recognition.columns.insert(ParameterId::Map,
                                       RecognisedColumn::describe(ParameterId::Map, maf, ColumnSource::MafPerRevolution,
                                                                  layout));
            recognition.notes.append(QStringLiteral("MAP: the log holds neither manifold pressure nor an engine "
                                                    "load; its MAF, the column ")
                                     + layout.header.at(maf)
                                     + QStringLiteral(", read with RPM as the air per revolution (mg/rev), is the "
                                                      "table's load axis instead."));
        }
    }
    // A substituted load axis leaves MAP's closest entry in place, so the refusal is noted as well
    // as the substitution.
    for (const ParameterId id : {ParameterId::Rpm, ParameterId::Map}) {
        const auto closest = recognition.closest.constFind(id);
        if (closest != recognition.closest.cend())
            recognition.notes.append(ParameterDictionary::parameter_name(id) + QStringLiteral(": the column ")
                                     + layout.header.at(closest->column) + QLatin1Char(' ') + closest->reason
                                     + QLatin1Char('.'));
    }
    return recognition;
}

int ColumnRecognition::engine_load_column(LogFile &log, const QSet<int> &taken)
{
    // Reads the header names afresh and maps nothing. Which columns count as taken is up to the
    // caller; an empty set leaves the whole header open.
    QVector<ColumnWords> column_words;
    for (const QString &name : log.layout().header)
        column_words.append(ColumnWords::read(name));
    return engine_load_column_of(column_words, taken, log);
}
