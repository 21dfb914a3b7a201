#include "gui/tuning/SettingRow.h"

#include "core/tuning/TuneSettings.h"

SettingRow::SettingRow(const QString &key, double default_value, const QString &description, QWidget *parent)
    : QWidget(parent)
    , key(key)
    , default_value(default_value)
    , description(description)
{
    ui.setupUi(this);
    connect(ui.default_button, &QToolButton::clicked, this, &SettingRow::reset_to_default);
    // From here on every change of the box is written, so a stored value the box has to limit or round is
    // written back as the box holds it, and a missing key gets its default.
    connect(ui.value_box, qOverload<double>(&QDoubleSpinBox::valueChanged), this, &SettingRow::write_value);

    ui.key_label->setText(key);
    ui.value_box->setValue(stored_setting_value(*store, key, default_value));
    ui.description_label->setText(description);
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
