#pragma once

#include "core/tuning/SettingsStore.h"
#include "core/tuning/TuneSettings.h"

#include <QSettings>
#include <QString>
#include <QWidget>

#include <memory>

class QDoubleSpinBox;

// One row of the Advanced Settings window: a tuning constant's key, its value box, a button restoring the
// default and the help text. Every change of the value is written to the store at once.
class SettingRow final : public QWidget {
    Q_OBJECT

public:
    explicit SettingRow(const TuneSetting &setting, QWidget *parent = nullptr);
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
    std::unique_ptr<QSettings> store = SettingsStore::open();
};
