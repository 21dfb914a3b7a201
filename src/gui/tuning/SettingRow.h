#pragma once

#include "core/tuning/TuneSettings.h"

#include <QString>
#include <QWidget>

class QDoubleSpinBox;
class QSettings;

// One row of the Advanced Settings window: a tuning constant's key, its value box, a button restoring the
// default and the help text. Every change of the value is written to the store at once, through the window's
// handle: a handle opened per row would write and reread the whole file as each row is built.
class SettingRow final : public QWidget {
    Q_OBJECT

public:
    // `store` must outlive the row.
    SettingRow(const TuneSetting &setting, QSettings &store, QWidget *parent = nullptr);
    Q_DISABLE_COPY_MOVE(SettingRow)

public slots:
    // Writes the default even when the box already shows it, so the store always ends up holding it.
    void reset_to_default();

private slots:
    void write_value(double value);

private:
    QDoubleSpinBox *const value_box;
    const QString key;
    const double default_value;
    QSettings &store;
};
