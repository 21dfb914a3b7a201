#pragma once

#include "core/tuning/TuneValues.h"

#include <QSettings>
#include <QString>
#include <QVector>


// One tuning constant: its key in the settings store, the value the Advanced Settings window restores, the
// help text that window shows, and where the value lives in TuneValues.
struct TuneSetting {
    QString key;
    double default_value = 0;
    QString description;
    double TuneValues::*member = nullptr;
};

// The constants, in the order the Advanced Settings window adds its rows (each new row goes on top,
// so the window lists them bottom-up).
const QVector<TuneSetting> &tune_setting_table();

// The value the window's spin box holds for `value`: rounded to four decimals the way the spin box rounds,
// then limited to -10000..10000.
double held_setting_value(double value);

// The number stored under `key`: `missing_value` when the key is absent, 0 when its text is not a finite
// number. Nothing is limited or rounded.
double stored_setting_value(const QSettings &store, const QString &key, double missing_value);

// The defaults, as the Advanced Settings window writes them into an empty store.
TuneValues default_tune_values();

// What every analysis reads: the stored values, the default where a key is missing, each held as the
// Advanced Settings window holds it.
TuneValues stored_tune_values_with_defaults(const QSettings &store);
