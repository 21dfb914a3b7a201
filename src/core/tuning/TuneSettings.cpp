/*
 * Describes the tuning constants as one table of rows and turns what the settings store holds into
 * a TuneValues. Each row ties a store key to a default, a help text, a range and the TuneValues
 * field it fills, so the two loaders just walk the table. A stored value passes through
 * stored_setting_value, which reads it as a number, and then sane_setting_value, which rounds it,
 * limits it to the window's box and then to the row's range. Remarks on values that could not be
 * used as stored are handed to the caller. Nothing here writes to the store.
 */
#include "core/tuning/TuneSettings.h"

#include "core/mapping/ReadNumber.h"

#include <QtGlobal>

namespace {

// Tied to smallest_divisor below: four decimals are just enough to keep 0.0001. With three, it
// would be written as "0.000" and read back as 0, so the box could no longer hold the lowest
// divisor.
constexpr int setting_decimals = 4;
// The smallest positive value the window's box holds: the lowest a divisor can be.
constexpr double smallest_divisor = 0.0001;

} // namespace

// Rows are matched by position with the members of TuneSetting: key, default, help text, field,
// lowest, highest. A row that stops after the field gets the struct's own range, -10000 to 10000.
// A value the analysis divides by starts its range at smallest_divisor instead of 0. Give a new
// TuneValues field a row here, otherwise both loaders leave it at 0. Defaults must lie inside
// their row's range and have at most four decimals, so that a missing key yields the default
// unchanged and without a note.
const QVector<TuneSetting> &tune_setting_table()
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // returned reference. C++ makes this first construction happen once even when several threads
    // get here together.
    static const QVector<TuneSetting> table = {
        {QStringLiteral("TUNE_MAX_CHANGE_PERCENT"), 0,
         QStringLiteral("The largest change \"Modify Clipboard Data\" makes to one cell, in percent either way: "
                        "a larger trim is held at this limit. 0 means no limit."),
         &TuneValues::max_change_percent, 0, highest_setting},
        {QStringLiteral("TUNE_STOICHIOMETRIC_AFR"), 14.7,
         QStringLiteral("The stoichiometric air-fuel ratio of the fuel, which turns a logged AFR into lambda "
                        "(lambda = AFR / this). Gasoline 14.7, E10 about 14.1, E85 about 9.8, ethanol 9.0, "
                        "methanol 6.4, LPG about 15.5, diesel about 14.5. Readings below 4 are taken as lambda "
                        "already."),
         &TuneValues::stoichiometric_afr, 1, 30},
        {QStringLiteral("TUNE_WIDEBAND_DELAY"), 0.3,
         QStringLiteral("Wideband: how long after the injection the sensor reads the exhaust, in seconds, used "
                        "where a log does not show its own delay clearly. Logs slower than 2 readings a second "
                        "are not shifted."),
         &TuneValues::wideband_delay, 0, 5},
        {QStringLiteral("TUNE_CLOSED_LOOP_TARGET_LAMBDA"), 0,
         QStringLiteral("Wideband: the lambda the engine aims at in closed loop, for logs without a target mixture "
                        "(1.0 on most engines). A guess: open-loop records stay without a target. 0 supplies "
                        "none, so such logs are corrected from the fuel trims."),
         &TuneValues::closed_loop_target_lambda, 0, 2},
        {QStringLiteral("TUNE_STEADY_HOLD_OFF"), 1,
         QStringLiteral("Steady state: how long after an unsteady record the records are kept out of the trim "
                        "table, in seconds. A log without a time column counts records instead."),
         &TuneValues::steady_hold_off, 0, highest_setting},
        {QStringLiteral("TUNE_STEADY_MAP_SPREAD"), 15,
         QStringLiteral("Steady state: MAP spreading over more than this, in kPa (its highest less its lowest "
                        "reading within the steady-state window), marks a transient. 0 leaves MAP out of the "
                        "steady-state check."),
         &TuneValues::steady_map_spread, 0, highest_setting},
        {QStringLiteral("TUNE_STEADY_TPS_SPREAD"), 5,
         QStringLiteral("Steady state: throttle spreading over more than this, in percent points (its highest less "
                        "its lowest reading within the steady-state window), marks a transient (acceleration or "
                        "deceleration enrichment). 0 leaves the throttle out of the steady-state check."),
         &TuneValues::steady_throttle_spread, 0, highest_setting},
        {QStringLiteral("TUNE_STEADY_WINDOW"), 0.5,
         QStringLiteral("Steady state: how far back the throttle and MAP spreads reach, in seconds; always at least "
                        "to the reading before. A log without a time column compares each record with the one "
                        "before."),
         &TuneValues::steady_window, 0, highest_setting},
        {QStringLiteral("TUNE_KNOCK_COUNT_DIVISOR"), 98,
         QStringLiteral("Divide knock count events by this number to determine circle plot size"),
         &TuneValues::knock_count_divisor, smallest_divisor, highest_setting},
        {QStringLiteral("TUNE_MIN_KNOCK_CIRCLE_RADIUS"), 4,
         QStringLiteral("Minimum radius for a knock explosion drawing"), &TuneValues::min_knock_circle_radius, 0,
         highest_setting},
        {QStringLiteral("TUNE_MAX_KNOCK_CIRCLE_RADIUS"), 14,
         QStringLiteral("Maximum radius for a knock explosion drawing"), &TuneValues::max_knock_circle_radius, 0,
         highest_setting},
        {QStringLiteral("TUNE_MINIMUM_RECORDS"), 5.21,
         QStringLiteral("The minimum number of data records influencing a particular fueling cell before it is "
                        "considered 'valid'... In interpolated mode, this is a dynamic value involving total data "
                        "strength in a cell."),
         &TuneValues::minimum_records, 0, highest_setting},
        {QStringLiteral("TUNE_CONFIDENCE_RECORDS"), 10,
         QStringLiteral("Confidence: a cell resting on fewer records than this (the summed strength in Geometric) "
                        "is Low; with four times as many, and a spread within TUNE_CONFIDENCE_SPREAD, it is High. "
                        "\"Modify Clipboard Data\" leaves Low cells unchanged unless told otherwise."),
         &TuneValues::confidence_records, 0, highest_setting},
        {QStringLiteral("TUNE_CONFIDENCE_SPREAD"), 4,
         QStringLiteral("Confidence: how far, in percent points, the trims of a cell's records may spread around "
                        "its average (their weighted standard deviation) for the cell to be High; a cell whose "
                        "records spread more than twice this is Low."),
         &TuneValues::confidence_spread, 0, highest_setting},
        {QStringLiteral("TUNE_VISUAL_RICH_TRIM"), 97,
         QStringLiteral("A trim value percentage below which designates something that should warrant adjustment "
                        "in a fueling table.  This only affects how the cells are colored."),
         &TuneValues::visual_rich_trim},
        {QStringLiteral("TUNE_VISUAL_LEAN_TRIM"), 103,
         QStringLiteral("A trim value percentage above which designates something that should warrant adjustment "
                        "in a fueling table.  This only affects how the cells are colored."),
         &TuneValues::visual_lean_trim},
        {QStringLiteral("TUNE_INTEGRATOR_REDUCTION"), 0.38,
         QStringLiteral("This multiplier reduces the intensity while being factored into overall trim.  Must be "
                        "less than 1.  In a system where the integrator is very stable and effective, lower values "
                        "would be a good idea and make trim tables generate more quickly. For trims logged as "
                        "0-255 counts; the percent formats use TUNE_PERCENT_INTEGRATOR_REDUCTION."),
         &TuneValues::integrator_reduction},
        {QStringLiteral("TUNE_PERCENT_INTEGRATOR_REDUCTION"), 1,
         QStringLiteral("How much of the short-term trim counts for trims logged in percent (Percent, Percent +/-). "
                        "1 counts it in full, as the engine applies it: (1 + LTFT)(1 + STFT). Trims logged as "
                        "0-255 counts use TUNE_INTEGRATOR_REDUCTION."),
         &TuneValues::percent_integrator_reduction},
        {QStringLiteral("TUNE_INTEGRATOR_MAX"), 135,
         QStringLiteral("Above this percentage, the integrator is considered unsettled, and BLM is used "
                        "exclusively."),
         &TuneValues::integrator_max},
        {QStringLiteral("TUNE_INTEGRATOR_MIN"), 65,
         QStringLiteral("Below this percentage, the integrator is considered unsettled, and BLM is used "
                        "exclusively."),
         &TuneValues::integrator_min},
        {QStringLiteral("TUNE_DISTANCE_RPM"), 6875,
         QStringLiteral("This is the scalar for geometric RPM axis distance to try to square the table so "
                        "diagonals make sense.  Higher values tend to make the cells appear effectively closer "
                        "together. Lower values may be useful if RPM data is blending together too readily "
                        "compared to MAP. "),
         &TuneValues::distance_rpm, smallest_divisor, highest_setting},
        {QStringLiteral("TUNE_DISTANCE_MAP"), 118.3,
         QStringLiteral("This is the scalar for geometric MAP axis distance to try to square the table so "
                        "diagonals make sense.  Higher values tend to make the cells appear effectively closer "
                        "together. Lower values may be useful if MAP data is blending together too readily "
                        "compared to MAP. "),
         &TuneValues::distance_map, smallest_divisor, highest_setting},
        {QStringLiteral("TUNE_INTERPOLATOR_GAIN"), 0.421,
         QStringLiteral("This gain is added directly to any distance-based strength reduction between data "
                        "points.  The main purpose of allowing gain is to functionally clip the top range, so a "
                        "range near the data point will be fixed at 1.00 strength.  When increasing the gain, "
                        "consider decreasing (steepening) the slope."),
         &TuneValues::interpolator_gain},
        {QStringLiteral("TUNE_INTERPOLATOR_SLOPE"), 0.0725,
         QStringLiteral("This is the slope divisor of the relationship between distance and data strength.  "
                        "Lower values cause a much steeper slope, resulting in less data effectiveness at shorter "
                        "distances, hence increasing the relative localization of data.  Higher values spread "
                        "data further and at higher intensity."),
         &TuneValues::interpolator_slope, smallest_divisor, highest_setting},
        {QStringLiteral("TUNE_INTERPOLATOR_NOISEFLOOR"), 0.1685,
         QStringLiteral("This is the noise floor.  Any calculated strength ratio below this value will be "
                        "dropped.  Increasing this value will ensure data doesn't spread too far."),
         &TuneValues::interpolator_noisefloor},
        {QStringLiteral("TUNE_CELL_HYSTERSIS_RPM"), 80,
         QStringLiteral("In loose cell interpolation, this is the hystersis value between RPM cells."),
         &TuneValues::cell_hystersis_rpm},
        {QStringLiteral("TUNE_CELL_HYSTERSIS_MAP"), 3,
         QStringLiteral("In loose cell interpolation, this is the hystersis value between MAP cells."),
         &TuneValues::cell_hystersis_map},
    };
    return table;
}

namespace {

// The spin box rounds through its own text form before it limits, so the same detour gives the same value to
// the last bit.
double rounded_setting_value(double value)
{
    // For example 0.07254 becomes "0.0725" and then 0.0725, while 0.00004 becomes "0.0000" and
    // then 0. Both conversions use a decimal point whatever the system's language is, so the text
    // always reads back.
    return QString::number(value, 'f', setting_decimals).toDouble();
}

} // namespace

// Can still return 0 for a setting used as a divisor, because it knows only the limits shared by
// all boxes. The range of the single setting is applied in sane_setting_value.
double held_setting_value(double value)
{
    return qBound(lowest_setting, rounded_setting_value(value), highest_setting);
}

double sane_setting_value(const TuneSetting &setting, double value, QString *note)
{
    // The box's limits come first and the setting's own range last, so the result lies inside that
    // range. A stored TUNE_INTERPOLATOR_SLOPE of 0 stays 0 through held_setting_value and is then
    // raised to 0.0001; a TUNE_WIDEBAND_DELAY of 12 passes the box and is lowered to 5.
    const double sane = qBound(setting.lowest, held_setting_value(value), setting.highest);
    // Compared with the rounded value, not the given one, so losing a fifth decimal is not
    // reported: 0.38001 becomes 0.38 without a note. A value of 20000 rounds to itself but is held
    // at 10000, which does give one. When there is nothing to report, `note` is left as it was, so
    // callers should pass an empty string.
    if (note && sane != rounded_setting_value(value)) {
        *note = setting.key + QStringLiteral(" is ") + QString::number(value, 'g', 10)
            + QStringLiteral(", outside its range ") + QString::number(setting.lowest) + QStringLiteral(" to ")
            + QString::number(setting.highest) + QStringLiteral(": ") + QString::number(sane)
            + QStringLiteral(" is used.");
    }
    return sane;
}

double stored_setting_value(const QSettings &store, const QString &key, double missing_value, bool *ok)
{
    const QVariant stored = store.value(key);
    // An invalid variant means the key is absent. A key that is present with an empty text is not
    // absent: it goes on to read_number like other text.
    if (!stored.isValid()) {
        // A missing key is no error. Reporting true here keeps stored_tune_values_with_defaults
        // from calling an absent value "not a number".
        if (ok)
            *ok = true;
        return missing_value;
    }
    // Read through text because an ini file gives its values back as strings; a number set in this
    // session converts to text as well. `ok` is handed on as it came, null included.
    return read_number(stored.toString(), ok);
}

TuneValues default_tune_values()
{
    // Writes through each row's pointer to member, so a new setting needs a row in the table and
    // no change here. The defaults are taken as they stand, without rounding or limiting.
    TuneValues values;
    for (const TuneSetting &setting : tune_setting_table())
        values.*setting.member = setting.default_value;
    return values;
}

TuneValues stored_tune_values_with_defaults(const QSettings &store, QStringList *notes)
{
    TuneValues values;
    for (const TuneSetting &setting : tune_setting_table()) {
        // Fresh for each row, so that one unreadable value does not mark the settings after it.
        bool number = true;
        const double stored = stored_setting_value(store, setting.key, setting.default_value, &number);
        QString note;
        values.*setting.member = sane_setting_value(setting, stored, &note);
        // At most one note per setting. Text that is not a number reads as 0, and 0 may itself lie
        // outside the range: "abc" under TUNE_STOICHIOMETRIC_AFR gives 0, which is held at 1. The
        // range note would then speak of a 0 that the store does not contain, so this note, which
        // quotes the stored text and the value used, takes its place.
        if (notes && !number) {
            notes->append(setting.key + QStringLiteral(" holds \"") + store.value(setting.key).toString()
                          + QStringLiteral("\", which is not a number: ")
                          + QString::number(values.*setting.member) + QStringLiteral(" is used."));
        } else if (notes && !note.isEmpty()) {
            notes->append(note);
        }
    }
    return values;
}
