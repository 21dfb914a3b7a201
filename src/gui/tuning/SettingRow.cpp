#include "gui/tuning/SettingRow.h"

#include "core/tuning/TuneSettings.h"

SettingRow::SettingRow(const TuneSetting &setting, QWidget *parent)
    : QWidget(parent)
    , key(setting.key)
    , default_value(setting.default_value)
{
    ui.setupUi(this);
    // The box holds only what the analysis can use, so nothing typed can make a division by zero.
    ui.value_box->setRange(setting.lowest, setting.highest);
    connect(ui.default_button, &QToolButton::clicked, this, &SettingRow::reset_to_default);
    // From here on every change of the box is written, so a stored value the box has to limit or round is
    // written back as the box holds it, and a missing key gets its default.
    connect(ui.value_box, qOverload<double>(&QDoubleSpinBox::valueChanged), this, &SettingRow::write_value);

    ui.key_label->setText(key);
    const double stored = stored_setting_value(*store, key, default_value);
    ui.value_box->setValue(stored);
    // The range may hold a value at the very number the box started with, which changes nothing in the box.
    if (ui.value_box->value() != held_setting_value(stored))
        write_value(ui.value_box->value());
    ui.description_label->setText(setting.description);
}

void SettingRow::reset_to_default()
{
    ui.value_box->setValue(default_value);
    write_value(default_value);
}

void SettingRow::write_value(double value)
{
    store->setValue(key, value);
}
