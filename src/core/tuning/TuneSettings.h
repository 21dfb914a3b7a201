#pragma once

#include "core/tuning/TuneValues.h"

#include <QSettings>
#include <QString>
#include <QVector>


// The limits of the Advanced Settings window's value boxes.
constexpr double lowest_setting = -10000;
constexpr double highest_setting = 10000;

// One tuning constant: its key in the settings store, the value the Advanced Settings window restores, the
// help text that window shows, where the value lives in TuneValues, and the range in which the analysis can
// use it (a distance or slope of 0 would divide by zero, a negative rate or count means the same as 0).
struct TuneSetting {
    QString key;
    double default_value = 0;
    QString description;
    double TuneValues::*member = nullptr;
    double lowest = lowest_setting;
    double highest = highest_setting;
};

// The constants, in the order the Advanced Settings window adds its rows (each new row goes on top,
// so the window lists them bottom-up).
const QVector<TuneSetting> &tune_setting_table();

// The value the window's spin box holds for `value`: rounded to four decimals the way the spin box rounds,
// then limited to -10000..10000.
double held_setting_value(double value);

// The value a setting given as `value` (stored, typed or set for one run) has in an analysis: held as the
// window's box holds it, then to the setting's range. When the range had to hold it, `note` (if given) gets a
// line naming the key, the value given and the value used.
double sane_setting_value(const TuneSetting &setting, double value, QString *note = nullptr);

// The number stored under `key`: `missing_value` when the key is absent, 0 when its text is not a finite
// number (and *ok false). Nothing is limited or rounded.
double stored_setting_value(const QSettings &store, const QString &key, double missing_value, bool *ok = nullptr);

// The defaults, as the Advanced Settings window writes them into an empty store.
TuneValues default_tune_values();

// What every analysis reads: the stored values, the default where a key is missing, each held to its sane
// range. `notes` (if given) gets a line for every stored value that is not a number or had to be held.
TuneValues stored_tune_values_with_defaults(const QSettings &store, QStringList *notes = nullptr);
