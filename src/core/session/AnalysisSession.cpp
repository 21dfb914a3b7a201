/*
 * Holds the loaded logs and all that is decided about them before a run, then turns the run's
 * results into tables. The first log added becomes the reference: its header and first records
 * settle the columns, units, time column and trim format, and the filters follow from those.
 * Choices made by the user are laid over that recognition and can be remembered per header.
 * run_inputs() gathers the whole state for a run, adopt() takes the outcome back, and the table
 * and clipboard methods work from the adopted results. The reading policy switches off the steps
 * that the classic reading does not have.
 */
#include "core/session/AnalysisSession.h"

#include "core/analysis/layouts/TableLayout.h"
#include "core/analysis/paste/PastedRewrite.h"
#include "core/analysis/trim/ChannelAverage.h"
#include "core/filtering/AutomaticFilters.h"
#include "core/filtering/StateReading.h"
#include "core/mapping/LogFile.h"
#include "core/mapping/RememberedColumns.h"
#include "core/mapping/SignedPercentTrims.h"
#include "core/mapping/TrimFormatName.h"
#include "core/mapping/UnitFromValues.h"
#include "core/tuning/TuneSettings.h"

namespace {

// The records a time column's unit is read from where its header names none.
constexpr int time_sample_records = 8;

// The column as the log describes it, its unit read from the values where the log names none.
RecognisedColumn described_column(ParameterId id, int column, ColumnSource source, LogFile &log)
{
    RecognisedColumn described = RecognisedColumn::describe(id, column, source, log.layout());
    // An engine load or a MAF standing in for MAP is no pressure to tell a unit of.
    const bool load_axis_column = source == ColumnSource::EngineLoad || source == ColumnSource::MafPerRevolution;
    // A unit the log gives is kept as it stands; the values are asked only where there is none.
    if (described.unit.isEmpty() && UnitFromValues::tells(id) && !load_axis_column) {
        const UnitFromValues inferred = UnitFromValues::of_column(id, log, column);
        if (!inferred.unit.isEmpty())
            described.take_unit_from_values(id, inferred.unit, inferred.note);
    }
    return described;
}

// The records a time column is looked for in where no column is named for time: enough for a log that writes
// whole seconds to rise twice.
constexpr int time_search_records = 64;

// The first records of the log: `wanted` of them, or those with a cell in `column` where it is given.
QVector<QStringList> first_records(LogFile &log, int wanted, int column = -1)
{
    QVector<QStringList> records;
    // Reading moves the log's position, so it is rewound before, to begin at the first record, and
    // after, to leave the log at its start for the next reader.
    log.rewind();
    while (records.size() < wanted) {
        const QStringList record = log.read_record();
        if (record.isEmpty())
            break;
        // Records with a blank cell in the column are passed over without being counted: with 8
        // wanted and the first 3 blank, 11 records are read.
        if (column < 0 || !record.value(column).trimmed().isEmpty())
            records.append(record);
    }
    log.rewind();
    return records;
}

// The time column `time` with its unit read from the first values where neither its name nor a units row
// gives one.
TimeColumn with_unit_of_values(LogFile &log, const TimeColumn &time)
{
    // A unit in the units row settles the matter, so the values are not consulted.
    if (!log.layout().units.value(time.column).trimmed().isEmpty())
        return time;
    QStringList first_values;
    for (const QStringList &record : first_records(log, time_sample_records, time.column))
        first_values.append(record.value(time.column).trimmed());
    return infer_time_unit(time, first_values, log.layout().decimal_point);
}

// The log's time column: the one named for time, its unit from the first values where neither its name nor a
// units row gives one; else one the first records show, among the columns the recognition left untaken.
TimeColumn time_column_of(LogFile &log, const ColumnRecognition &recognition)
{
    const TimeColumn named = find_time_column(log.header());
    if (named.exists())
        return with_unit_of_values(log, named);
    // Marks the columns already given to a parameter, so that one of them is not taken for time on
    // its values. The bounds check leaves out entries with no column (-1).
    QVector<bool> taken(log.header().size());
    for (const RecognisedColumn &column : recognition.columns) {
        if (column.column >= 0 && column.column < taken.size())
            taken[column.column] = true;
    }
    return time_column_from_values(log.header(), first_records(log, time_search_records), taken,
                                   log.layout().decimal_point);
}

// The column at `column` read as time, whatever its name: its unit from the name where it gives one, else from
// the values; seconds where neither does.
TimeColumn time_column_at(LogFile &log, int column)
{
    if (column < 0)
        return TimeColumn();
    // The search sees a header of one name, so it answers column 0 or -1, and the real index has
    // to be written in afterwards. A name that is not one for time leaves the defaults: seconds,
    // with no unit named, which lets the values decide.
    TimeColumn time = find_time_column({log.header().value(column)});
    time.column = column;
    return with_unit_of_values(log, time);
}

// A load axis the logs hold no column for.
Failure axis_refused(const QString &message)
{
    return Failure{Failure::Kind::NotInTheLogs, message};
}

} // namespace

AnalysisSession::AnalysisSession(QSettings &store, ReadingPolicy reading)
    : store(store)
    , reading(reading)
{
    // Brings a new session to the same blank state as one whose last log was removed.
    adopt_reference_log(nullptr);
}

AnalysisSession::~AnalysisSession() = default;

// A log enters the list only once it has been read as valid, so a refusal leaves the session as it
// was. An empty Outcome means success.
Outcome AnalysisSession::add_log(const QString &path)
{
    if (logs.contains(path))
        return Failure{Failure::Kind::LogAlreadyLoaded, QStringLiteral("The log at ") + path + QStringLiteral(" is already loaded.")};
    // Null while no log is loaded, which is how the first log is told from later ones.
    const std::shared_ptr<LogFile> reference = logs.value(reference_path);
    auto log = std::make_shared<LogFile>(
        path, reference.get(), reading.detects_log_shapes() ? LogFile::HeaderRule::Detect : LogFile::HeaderRule::Classic);
    if (!log->is_valid())
        return Failure{Failure::Kind::LogRefused, log->error_message()};
    logs.insert(path, log);
    if (!reference) {
        reference_path = path;
        // The columns come before the filters, because automatic_filters() reads the column map.
        // Both are set for the first log only, so adding more logs keeps the user's columns and
        // filters.
        adopt_reference_log(log.get());
        set_filters(automatic_filters());
    }
    return std::nullopt;
}

// Removing a log other than the reference changes nothing else. When the reference goes and others
// remain, the first path in sort order takes its place, not the log loaded longest.
Outcome AnalysisSession::remove_log(const QString &path)
{
    if (!logs.remove(path))
        return Failure{Failure::Kind::LogNotLoaded, QStringLiteral("The log at ") + path + QStringLiteral(" is not loaded.")};
    if (path != reference_path)
        return std::nullopt;
    if (logs.isEmpty()) {
        reference_path.clear();
        adopt_reference_log(nullptr);
        filter_rules.clear();
    } else {
        // Every loaded log shares the header, so the dictionary keeps it; only the choices start afresh.
        reference_path = logs.firstKey();
        for (const ParameterId id : analysis_parameters())
            reset_column(id);
    }
    return std::nullopt;
}

// Settles everything that is read from the reference log; null clears it. The header is set first
// because the recognition and the remembered choices both work from it. Then come the time column,
// the units, the column map with the remembered choices over it and, last, the trim format, which
// needs the final trim columns.
void AnalysisSession::adopt_reference_log(LogFile *log)
{
    mapping.set_header(log ? log->header() : QStringList());
    column_map = ColumnMapping();
    time_column = TimeColumn();
    chosen_time_column = TimeColumn();
    recognition_notes.clear();
    told_trim_format_reason.clear();
    trims_told = TrimFormatFromValues();
    if (!log)
        return;
    // The classic reading takes its columns straight from the dictionary and stops here: no time
    // column, no units from values, no remembered choices and no trim format told.
    if (!reading.recognises_columns()) {
        column_map = ColumnMapping::of_dictionary(mapping);
        column_map.choose(ParameterId::KnockRetard, RecognisedColumn()); // the first version read knock from a counter only
        return;
    }
    ColumnRecognition recognition = ColumnRecognition::of(mapping, *log);
    // The time column the steady-state rule reads is the log's timestamp, whatever the dictionary knows.
    time_column = time_column_of(*log, recognition);
    // A time column the recognition did not list is added to it, so that the Timestamp parameter
    // has a column as well. One it did list is left alone.
    if (time_column.exists() && !recognition.columns.contains(ParameterId::Timestamp)) {
        recognition.columns.insert(ParameterId::Timestamp,
                                   RecognisedColumn::describe(ParameterId::Timestamp, time_column.column,
                                                              ColumnSource::CloseName, log->layout()));
    }
    // Looked up after the insertion above, so that an entry just added is found too.
    const auto timestamp = recognition.columns.find(ParameterId::Timestamp);
    // The inferred unit belongs to time_column, so it is written only if the Timestamp entry
    // points to that same column; the recognition may have picked another.
    if (time_column.inferred && timestamp != recognition.columns.end() && timestamp->column == time_column.column) {
        timestamp->unit = time_column.inferred_unit();
        timestamp->unit_note = UnitFromValues::inferred_note();
    }
    // These are the two parameters whose unit the values can tell. Their entries are described
    // anew here, before the column map is built from the recognition.
    for (const ParameterId id : {ParameterId::Map, ParameterId::CoolantTemp}) {
        const auto found = recognition.columns.find(id);
        if (found != recognition.columns.end())
            *found = described_column(id, found->column, found->source, *log);
    }
    // Asked of the recognition as found, before any remembered choice replaces a column in the
    // map.
    const bool obd2_trims = trims_are_signed_percent(recognition);
    recognition_notes = recognition.notes;
    column_map = ColumnMapping::of_recognition(recognition);
    const RememberedColumns remembered(store, mapping.header());
    for (const ParameterId id : analysis_parameters()) {
        // No value leaves the recognised column in place, whereas -1 is the user's choice of no
        // column and is applied like any other.
        const std::optional<int> column = remembered.column(id);
        if (column) {
            column_map.choose(id, described_column(id, *column, ColumnSource::Remembered, *log));
            // Timestamp needs its time format as well, and choose_time_column() amends the entry
            // that the line above has just put in the map.
            if (id == ParameterId::Timestamp)
                choose_time_column(*log, *column);
        }
    }
    tell_trim_format(*log, obd2_trims);
}

// Sets the trim format from the values if they tell one, else from the OBD-II names, else to Raw.
// A mean of 2.3 gives "Percent +/-" with that mean in the reason; a mean of 115 tells nothing, so
// the names decide.
void AnalysisSession::tell_trim_format(LogFile &log, bool obd2_trims)
{
    for (const ParameterId id : {ParameterId::BlmBankA, ParameterId::BlmBankB, ParameterId::IntBankA,
                                 ParameterId::IntBankB}) {
        if (column_map.is_mapped(id)) {
            trims_told = TrimFormatFromValues::of_column(log, column_map.column(id));
            // The first mapped trim column speaks for all of them, even if its values tell no
            // format.
            break;
        }
    }
    TrimFormat format = TrimFormat::Raw;
    if (trims_told.format) {
        format = *trims_told.format;
        told_trim_format_reason = QStringLiteral("The log's trims sit around ") + QString::number(trims_told.mean, 'f', 1)
            + QStringLiteral(", so the trim format was set to \"") + trim_format_title(format) + QStringLiteral("\".");
    } else if (obd2_trims) {
        format = TrimFormat::SignedPercent;
        told_trim_format_reason = QStringLiteral("The log's fuel trims are OBD-II fuel trims, logged in signed "
                                                 "percent, so the trim format was set to \"Percent +/-\".");
    }
    // Raw is the starting format, so arriving at it is no change to explain to the user.
    if (format == TrimFormat::Raw)
        told_trim_format_reason.clear();
    mapping.set_trim_format(format);
}

// Finds the time description that goes with the column now mapped to Timestamp. With time_column
// at 0 and chosen_time_column at 4, a mapping to 0 or 4 gets the matching one and a mapping to 7
// gets none. A description left over from an earlier choice is therefore not applied to another
// column.
TimeColumn AnalysisSession::mapped_time_column() const
{
    const int column = column_map.column(ParameterId::Timestamp);
    if (column == time_column.column)
        return time_column;
    return column == chosen_time_column.column ? chosen_time_column : TimeColumn();
}

// The Timestamp entry must already be in the column map, since its details are read back and
// completed here. Without an inferred unit the entry stays as it was described.
void AnalysisSession::choose_time_column(LogFile &log, int column)
{
    chosen_time_column = time_column_at(log, column);
    const QString unit = chosen_time_column.inferred_unit();
    if (!unit.isEmpty()) {
        RecognisedColumn described = column_map.details(ParameterId::Timestamp);
        described.unit = unit;
        described.unit_note = UnitFromValues::inferred_note();
        column_map.choose(ParameterId::Timestamp, described);
    }
}

// Compares the format in force with the one the values told when the log was adopted, so it speaks
// up once the user picks another. It is empty where the values told none.
QString AnalysisSession::trim_format_contradiction() const
{
    if (!trims_told.format || *trims_told.format == trim_format())
        return QString();
    return QStringLiteral("The trim format \"") + trim_format_title(trim_format())
        + QStringLiteral("\" does not fit the log's trims, which sit around ") + QString::number(trims_told.mean, 'f', 1)
        + QStringLiteral(" as \"") + trim_format_title(*trims_told.format) + QStringLiteral("\" trims do.");
}

const LogLayout &AnalysisSession::reference_layout() const
{
    // Static because a reference to it is returned, which has to stay valid after the call.
    static const LogLayout none;
    const std::shared_ptr<LogFile> reference = logs.value(reference_path);
    return reference ? reference->layout() : none;
}

// Applies a choice to this session without storing it; choose_column() does both. Parameters
// outside the detectable range are ignored.
void AnalysisSession::set_column(ParameterId id, int column)
{
    if (static_cast<int>(id) < first_detectable_parameter || static_cast<int>(id) > last_detectable_parameter)
        return;
    // The classic reading knows no units, so the entry holds just the column and its source.
    if (!reading.recognises_columns()) {
        RecognisedColumn chosen;
        chosen.column = column;
        chosen.source = ColumnSource::ChosenByHand;
        column_map.choose(id, chosen);
    } else {
        const std::shared_ptr<LogFile> reference = logs.value(reference_path);
        column_map.choose(id, reference ? described_column(id, column, ColumnSource::ChosenByHand, *reference)
                                        : RecognisedColumn::describe(id, column, ColumnSource::ChosenByHand,
                                                                     reference_layout()));
        // Runs after the choice is in the map, because it reads that entry back to add the unit.
        if (id == ParameterId::Timestamp && reference)
            choose_time_column(*reference, column);
    }
}

void AnalysisSession::choose_column(ParameterId id, int column)
{
    set_column(id, column);
    // The choice is stored under the header, so there must be a log to supply one. A column of -1
    // is stored too, as a choice of no column.
    if (reading.remembers_choices() && has_logs())
        RememberedColumns(store, mapping.header()).remember(id, column);
}

// Drops both the stored choice and the one in force, so that the same header does not bring it
// back later.
void AnalysisSession::reset_column(ParameterId id)
{
    if (reading.remembers_choices() && has_logs())
        RememberedColumns(store, mapping.header()).forget(id);
    column_map.restore(id);
}

// The load axis has no field of its own here: it is the column mapped to MAP, and that entry's
// source tells which axis it is. Choosing an axis therefore replaces or restores the MAP entry. An
// empty Outcome means success; a refusal leaves the map unchanged.
Outcome AnalysisSession::choose_load_axis(LoadAxis axis)
{
    const std::shared_ptr<LogFile> reference = logs.value(reference_path);
    if (!reference)
        return axis_refused(QStringLiteral("Load a log first: the load axis is one of its columns."));
    if (!reading.offers_load_axes())
        return axis_refused(QStringLiteral("The classic reading takes MAP as the load axis."));
    // The axis already in use is left alone, so a MAP column picked by hand is not replaced.
    if (axis == load_axis())
        return std::nullopt;
    switch (axis) {
    case LoadAxis::ManifoldPressure:
        // The detected MAP entry may itself be a load column standing in for pressure, so its
        // source is checked as well as its column.
        if (load_axis_of(column_map.detected(ParameterId::Map).source) != LoadAxis::ManifoldPressure
            || column_map.detected(ParameterId::Map).column < 0)
            return axis_refused(QStringLiteral("The log holds no manifold pressure column Korvane recognises: "
                                               "choose its column in the MAP row."));
        column_map.restore(ParameterId::Map);
        return std::nullopt;
    case LoadAxis::EngineLoad: {
        QSet<int> taken;
        for (int number = first_detectable_parameter; number <= last_detectable_parameter; ++number) {
            const auto id = static_cast<ParameterId>(number);
            // MAP is left out of the taken columns because its entry is the one about to be
            // replaced.
            if (id != ParameterId::Map && column_map.is_mapped(id))
                taken.insert(column_map.column(id));
        }
        const int column = ColumnRecognition::engine_load_column(*reference, taken);
        if (column < 0)
            return axis_refused(QStringLiteral("The log holds no engine load column (a calculated or absolute load "
                                               "in percent whose readings change)."));
        column_map.choose(ParameterId::Map,
                          described_column(ParameterId::Map, column, ColumnSource::EngineLoad, *reference));
        return std::nullopt;
    }
    case LoadAxis::MafPerRevolution: {
        // The unit matters as much as the column here: only an air mass flow that can be converted
        // gives air per revolution.
        const RecognisedColumn maf = column_details(ParameterId::Maf);
        if (maf.column < 0 || !column_map.is_mapped(ParameterId::Rpm))
            return axis_refused(QStringLiteral("The air per revolution needs the MAF and RPM columns: map them first."));
        const QString name = mapping.header().value(maf.column);
        if (!is_air_flow(name, maf.unit))
            return axis_refused(QStringLiteral("The MAF column ") + name
                                + QStringLiteral(" is no air mass flow Korvane converts: the air per revolution needs "
                                                 "a MAF in g/s, lb/min or kg/h, not a volume flow, a frequency or a "
                                                 "voltage."));
        // MAP gets the very column MAF has. The entry's source marks it as air per revolution, and
        // run_inputs() passes that on as load_per_revolution.
        column_map.choose(ParameterId::Map,
                          described_column(ParameterId::Map, maf.column, ColumnSource::MafPerRevolution, *reference));
        return std::nullopt;
    }
    }
    return std::nullopt;
}

// The source is compared along with the column, since one column can serve two axes: a MAF column
// mapped to MAP by hand differs from the same column taken as air per revolution.
bool AnalysisSession::load_axis_as_found() const
{
    const RecognisedColumn found = column_map.detected(ParameterId::Map);
    const RecognisedColumn current = column_details(ParameterId::Map);
    return found.column == current.column && found.source == current.source;
}

RecognisedColumn AnalysisSession::column_details(ParameterId id) const
{
    return column_map.details(id);
}

ClosestColumn AnalysisSession::closest_column(ParameterId id) const
{
    return column_map.closest(id);
}

QVector<FilterRule> AnalysisSession::automatic_filters() const
{
    AutomaticFilterReading filter_reading;
    if (reading.recognises_columns()) {
        filter_reading.coolant_unit = column_details(ParameterId::CoolantTemp).unit;
    }
    // The loop state filters are asked for only when the fuel trims are the source of the
    // correction.
    filter_reading.loop_state_filters = decided_correction_source() == CorrectionSource::Trims;
    // The leading :: calls the free function; without it the name would mean this method.
    return ::automatic_filters(column_map, filter_reading);
}

// Without wideband reading the answer is always the trims. Otherwise it depends on the source
// asked for, the mapped columns and the target lambda among the tune values, so it is worked out
// at each call rather than stored.
CorrectionSource AnalysisSession::decided_correction_source() const
{
    if (!reading.reads_wideband())
        return CorrectionSource::Trims;
    return choose_correction(asked_source, column_map.analysis_columns(), tune_values().closed_loop_target_lambda)
        .source;
}

void AnalysisSession::set_filters(QVector<FilterRule> rules)
{
    if (reading.reads_state_words()) {
        // The states are read from the name of the column each rule filters, replacing what the
        // caller passed in. The header must therefore be set before the filters are.
        for (FilterRule &rule : rules)
            rule.states = state_reading_of(mapping.header().value(rule.column));
    }
    filter_rules = std::move(rules);
}

SteadyStateSetup AnalysisSession::steady_state_setup() const
{
    // The first version knew no such rule.
    if (!steady_state_on || !reading.applies_steady_state_rule())
        return SteadyStateSetup();
    SteadyStateSetup setup = steady_state_columns();
    // A conversion is a plain factor, so converting 1 yields the kPa per logged unit: 6.894757 for
    // psi, 1 for kPa.
    setup.map_to_kpa = column_details(ParameterId::Map).conversion.apply(1);
    return setup;
}

// Tells whether the rule could work with the present columns, whether or not it is switched on.
bool AnalysisSession::steady_state_possible() const
{
    return reading.applies_steady_state_rule() && steady_state_columns().enabled;
}

SteadyStateSetup AnalysisSession::steady_state_columns() const
{
    SteadyStateSetup setup = ::steady_state_setup(mapped_time_column(), column_map);
    // With air per revolution the MAP entry points to the MAF column, which is no pressure to
    // watch for steadiness. The rule then rests on the throttle column alone and is off without
    // one.
    if (load_axis() == LoadAxis::MafPerRevolution) {
        setup.map_column = -1;
        setup.enabled = setup.throttle_column >= 0;
    }
    return setup;
}

// Starts from the stored values and lays the overrides over them in the order they were given, so
// the last one for a key wins. A key that matches no setting has no effect. Remarks are added to
// `notes` if the caller passes a list.
TuneValues AnalysisSession::tune_values(QStringList *notes) const
{
    TuneValues values = stored_tune_values_with_defaults(store, notes);
    for (const auto &override_value : tune_overrides) {
        for (const TuneSetting &setting : tune_setting_table()) {
            if (setting.key != override_value.first)
                continue;
            QString note;
            // The setting holds a pointer to its member of TuneValues, so one loop serves the
            // whole table. An override passes through sane_setting_value() before it is used.
            values.*setting.member = sane_setting_value(setting, override_value.second, &note);
            if (notes && !note.isEmpty())
                notes->append(note);
        }
    }
    return values;
}

void AnalysisSession::override_tune_value(const QString &key, double value)
{
    // Kept in the session and not written to the store. The key and value are checked when
    // tune_values() applies them.
    tune_overrides.append({key, value});
}

// Collects what a run needs from the session's present state. Each feature beyond the basic
// columns, filters and tune values is filled in only if the reading policy has it; otherwise its
// field keeps the default. Remarks for the user gather in `notes` along the way.
RunInputs AnalysisSession::run_inputs(int threads) const
{
    RunInputs inputs;
    for (auto log = logs.cbegin(); log != logs.cend(); ++log)
        inputs.logs.append(RunLog{log.key(), log.value()});
    inputs.setup.columns = column_map.analysis_columns();
    inputs.setup.filters = filter_rules;
    inputs.setup.steady_state = steady_state_setup();
    inputs.setup.trim_format = mapping.trim_format();
    // The tune values are set before the trim format step below, which replaces one of them.
    inputs.setup.tune = tune_values(&inputs.notes);
    inputs.setup.averaged_column = averaged_column_index;
    inputs.dictionary = mapping;
    inputs.maf_mode = analysis_options.maf_mode;
    inputs.threads = threads;
    inputs.reading = reading;
    if (reading.counts_knocks())
        inputs.setup.knock = counting_knock_reading(filter_rules, column_map.column(ParameterId::Rpm));
    if (reading.reads_trim_format()) {
        // A percent short-term trim is the engine's own correction on top of the long-term one; the reduction
        // was made for integrator counts.
        if (inputs.setup.trim_format != TrimFormat::Raw)
            inputs.setup.tune.integrator_reduction = inputs.setup.tune.percent_integrator_reduction;
        // A format that does not fit the values is reported but still used, as it is the user's
        // choice.
        const QString contradiction = trim_format_contradiction();
        if (!contradiction.isEmpty())
            inputs.notes.append(contradiction);
    }
    if (reading.recognises_columns()) {
        inputs.setup.map_conversion = column_details(ParameterId::Map).conversion;
        inputs.setup.load_per_revolution = load_axis() == LoadAxis::MafPerRevolution;
        CorrectionSetup &correction = inputs.setup.correction;
        correction.source = asked_source;
        correction.closed_loop_column = column_map.column(ParameterId::ClosedLoop);
        // With no closed loop column the index is -1, and value() then gives an empty name instead
        // of failing.
        correction.closed_loop_states = state_reading_of(mapping.header().value(correction.closed_loop_column));
        correction.throttle_column = column_map.column(ParameterId::TpsPercent);
        correction.time = mapped_time_column();
        inputs.setup.maf_conversion = column_details(ParameterId::Maf).conversion;
        // Why RPM or MAP is missing, or why the load axis found is not MAP; a load axis chosen says so itself.
        const bool other_axis = load_axis() != LoadAxis::ManifoldPressure;
        for (const ParameterId id : {ParameterId::Rpm, ParameterId::Map}) {
            // A mapped parameter needs no explanation, except MAP when the recognition itself put
            // another load axis in its place.
            if (column_map.is_mapped(id) && !(id == ParameterId::Map && other_axis && load_axis_as_found()))
                continue;
            // Recognition notes are picked by the parameter name they begin with; the colon keeps
            // a name from matching a longer one that starts the same way.
            const QString prefix = ParameterDictionary::parameter_name(id) + QLatin1Char(':');
            for (const QString &note : recognition_notes) {
                if (note.startsWith(prefix))
                    inputs.notes.append(note);
            }
        }
        // The recognition has no note on an axis the user chose, so one is written here with its
        // title, unit and column.
        if (other_axis && !load_axis_as_found()) {
            const RecognisedColumn axis = column_details(ParameterId::Map);
            inputs.notes.append(QStringLiteral("MAP: the table's load axis is chosen: ")
                                + load_axis_title(load_axis()) + QStringLiteral(" (")
                                + load_axis_unit(load_axis()) + QStringLiteral("), the column ")
                                + mapping.header().value(axis.column) + QLatin1Char('.'));
        }
    }
    return inputs;
}

// The two parts are taken independently: options that were decided are kept even if the run did
// not finish, while the results are replaced only by a finished run. After an unfinished one the
// tables still show the earlier results.
void AnalysisSession::adopt(const RunOutcome &outcome)
{
    if (outcome.decision.ok)
        analysis_options = outcome.decision.options;
    if (outcome.end == RunOutcome::End::Done)
        run_results = outcome.results;
}

// Takes all it needs as arguments, so that trim_table() and the task of trim_table_task() share
// one computation. The view is built from the cells, so they come first.
TrimTableResult compute_trim_table(const QVector<TrimVector> &vectors, const TableLayout &layout, TrimMethod method,
                                   const TuneValues &tune)
{
    TrimTableResult table;
    table.cells = compute_trim_cells(method, vectors, layout, tune);
    table.view = trim_table_view(layout, table.cells, tune, method);
    return table;
}

QString AnalysisSession::correction_source_text() const
{
    return correction_source_title(decided_correction_source());
}

TrimTableResult AnalysisSession::trim_table(const TableLayout &layout, TrimMethod method) const
{
    return compute_trim_table(run_results.trim_vectors, layout, method, tune_values());
}

std::function<TrimTableResult()> AnalysisSession::trim_table_task(const TableLayout &layout, TrimMethod method) const
{
    // The vectors are shared, not copied: the session replaces them on its next run rather than changing them.
    return [vectors = run_results.trim_vectors, layout, method, tune = tune_values()] {
        return compute_trim_table(vectors, layout, method, tune);
    };
}

// Readings and trim vectors belong together by position, so unequal counts give no table: 500
// vectors with 0 readings, for example. When both are empty, a chosen column gives an empty table
// and no chosen column gives none.
std::optional<TrimTableResult> AnalysisSession::average_table(const TableLayout &layout, TrimMethod method) const
{
    if (run_results.averaged_readings.size() != run_results.trim_vectors.size()
        || (run_results.averaged_readings.isEmpty() && averaged_column_index < 0))
        return std::nullopt;
    const TuneValues tune = tune_values();
    TrimTableResult table;
    table.cells = compute_trim_cells(
        method, averaged_vectors(run_results.trim_vectors, run_results.averaged_readings), layout, tune);
    table.view = average_table_view(layout, table.cells, tune, method);
    return table;
}

namespace {

// The trim texts of a table as shown; the cells of low confidence marked unless they are to change too.
TrimTableTexts shown_texts(const TrimTableView &view, bool change_low_confidence)
{
    TrimTableTexts trims;
    trims.rows = view.shape.rows;
    trims.columns = view.shape.columns;
    for (const CellView &cell : view.cells)
        trims.texts.append(cell.text);
    // When low confidence cells are to change too, the loop does not run and the list stays empty,
    // which the functions below take as no cell being marked.
    for (int index = 0; index < view.cells.size() && !change_low_confidence; ++index)
        trims.low_confidence.append(view.low_confidence_trim(index));
    return trims;
}

// Swaps rows and columns: for a table of 2 rows by 3 columns, the cell at row 0, column 2 moves to
// row 2, column 0. The confidence marks turn with the texts if there are any.
TrimTableTexts transposed(const TrimTableTexts &trims)
{
    TrimTableTexts turned{trims.columns, trims.rows, {}};
    for (int row = 0; row < turned.rows; ++row) {
        for (int column = 0; column < turned.columns; ++column) {
            turned.texts.append(trims.text(column, row));
            if (!trims.low_confidence.isEmpty())
                turned.low_confidence.append(trims.left_for_confidence(column, row));
        }
    }
    return turned;
}

} // namespace

// Typed trims are keyed by the cell's index in the list of texts.
TrimTableTexts AnalysisSession::shown_trims(const TableLayout &layout, TrimMethod method,
                                            const QHash<int, QString> &typed_trims, bool change_low_confidence) const
{
    // The copied table is rewritten by the trims as the table shows them, to the shown decimal.
    TrimTableTexts trims = shown_texts(trim_table(layout, method).view, change_low_confidence);
    // A trim typed over a cell is the user's own: it is applied whatever the confidence of the cell.
    for (auto typed = typed_trims.cbegin(); typed != typed_trims.cend(); ++typed) {
        // An index outside the table is ignored.
        if (typed.key() >= 0 && typed.key() < trims.texts.size()) {
            trims.texts[typed.key()] = typed.value();
            // The list of marks may be empty while the texts are not, so it needs its own bounds
            // check.
            if (typed.key() < trims.low_confidence.size())
                trims.low_confidence[typed.key()] = false;
        }
    }
    return trims;
}

// Applies the shown trims to the copied table, passing on the largest change in percent that the
// tune values allow.
ClipboardRewrite AnalysisSession::rewrite_clipboard(const QString &clipboard, const TableLayout &layout,
                                                    TrimMethod method, const QHash<int, QString> &typed_trims,
                                                    bool change_low_confidence) const
{
    return rewrite_clipboard_table(clipboard, shown_trims(layout, method, typed_trims, change_low_confidence),
                                   tune_values().max_change_percent);
}

// Differs from rewrite_clipboard() in also handing over a function that supplies trims for a grid
// other than the shown one, so pasted text may bring its own breakpoints.
ClipboardRewrite AnalysisSession::rewrite_pasted(const QString &clipboard, const TableLayout &layout,
                                                 TrimMethod method, const QHash<int, QString> &typed_trims,
                                                 bool change_low_confidence) const
{
    const TrimTableTexts shown = shown_trims(layout, method, typed_trims, change_low_confidence);
    // Captures `layout` and the local `shown` by reference, so the function must not be kept
    // beyond this call.
    const TrimTextsOf trims_on = [this, method, change_low_confidence, &layout, &shown](const TableLayout &grid) {
        // Pasted breakpoints that are the shown layout's own take what the user typed over its trims too.
        if (grid.rpm_axis == layout.rpm_axis && grid.map_axis == layout.map_axis)
            return layout.flipped ? transposed(shown) : shown;
        // Another grid gets its trims computed afresh from the run's vectors. The typed trims are
        // left out, as their indexes name cells of the shown layout.
        return shown_texts(trim_table(grid, method).view, change_low_confidence);
    };
    return rewrite_pasted_table(clipboard, shown, trims_on, tune_values().max_change_percent);
}
