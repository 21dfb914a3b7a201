#include "gui/tuning/SettingRow.h"

#include "core/tuning/TuneSettings.h"
#include "gui/tuning/TuneValuesNotice.h"

#include <QDoubleSpinBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QSettings>
#include <QToolButton>
#include <QVBoxLayout>

SettingRow::SettingRow(const TuneSetting &setting, QSettings &store, QWidget *parent)
    : QWidget(parent)
    , value_box(new QDoubleSpinBox)
    , key(setting.key)
    , default_value(setting.default_value)
    , store(store)
{
    setObjectName(QStringLiteral("setting_row"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    auto *key_label = new QLabel(key);
    key_label->setObjectName(QStringLiteral("key_label"));
    QFont key_font(QStringLiteral("Lucida Console"));
    key_font.setStyleHint(QFont::Monospace);
    key_label->setFont(key_font);

    value_box->setObjectName(QStringLiteral("value_box"));
    value_box->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    value_box->setDecimals(4);
    // The box holds only what the analysis can use, so nothing typed can make a division by zero.
    value_box->setRange(setting.lowest, setting.highest);
    value_box->setSingleStep(0.01);
    // From here on every change of the box is written, so a stored value the box has to limit or round is
    // written back as the box holds it, and a missing key gets its default.
    connect(value_box, qOverload<double>(&QDoubleSpinBox::valueChanged), this, &SettingRow::write_value);
    const double stored = stored_setting_value(store, key, default_value);
    value_box->setValue(stored);
    // The range may hold a value at the very number the box started with, which changes nothing in the box.
    if (value_box->value() != held_setting_value(stored))
        write_value(value_box->value());

    auto *default_button = new QToolButton;
    default_button->setObjectName(QStringLiteral("default_button"));
    default_button->setIcon(QIcon(QStringLiteral(":/icons/delete_icon&16.png")));
    default_button->setText(QStringLiteral("Default"));
    default_button->setToolTip(QStringLiteral("<html><head/><body><p>Set the default value.</p></body></html>"));
    connect(default_button, &QToolButton::clicked, this, &SettingRow::reset_to_default);

    auto *value_line = new QHBoxLayout;
    value_line->addWidget(key_label);
    value_line->addStretch();
    value_line->addWidget(value_box);
    value_line->addWidget(default_button);

    auto *description_label = new QLabel(setting.description);
    description_label->setObjectName(QStringLiteral("description_label"));
    description_label->setWordWrap(true);

    auto *separator = new QFrame;
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(value_line);
    layout->addWidget(description_label);
    layout->addWidget(separator);
}

void SettingRow::reset_to_default()
{
    value_box->setValue(default_value);
    write_value(default_value);
}

void SettingRow::write_value(double value)
{
    store.setValue(key, value);
    emit TuneValuesNotice::instance().written();
}
