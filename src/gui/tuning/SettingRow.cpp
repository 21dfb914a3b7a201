#include "gui/tuning/SettingRow.h"

#include "core/tuning/TuneSettings.h"

SettingRow::SettingRow(const QString &key, double default_value, const QString &description, QWidget *parent)
    : QWidget(parent)
    , key(key)
    , default_value(default_value)
    , description(description)
{
    // From here on every change of the box is written, so a stored value the box has to limit or round is
    // written back as the box holds it, and a missing key gets its default.
    ui.setupUi(this);
    ui.key_label->setText(key);
    ui.value_box->setValue(stored_setting_value(*store, key, default_value));
    ui.description_label->setText(description);
}

void SettingRow::reset_to_default()
{
    ui.value_box->setValue(default_value);
    on_parameter_value_valueChanged(default_value);
}

void SettingRow::on_default_btn_clicked()
{
    reset_to_default();
}

void SettingRow::on_parameter_value_valueChanged(double value)
{
    store->setValue(key, value);
}
