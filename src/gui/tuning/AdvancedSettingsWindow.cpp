#include "gui/tuning/AdvancedSettingsWindow.h"

#include "core/tuning/TuneSettings.h"
#include "gui/tuning/SettingRow.h"

// The icons live in the static widget library, whose resources must be registered by hand.
static void register_icon_resource()
{
    Q_INIT_RESOURCE(icons);
}

AdvancedSettingsWindow::AdvancedSettingsWindow(QWidget *parent)
    : QWidget(parent)
{
    static const bool icons_registered = (register_icon_resource(), true);
    Q_UNUSED(icons_registered)
    ui.setupUi(this);
    connect(ui.reset_all_button, &QPushButton::clicked, this, &AdvancedSettingsWindow::reset_to_default);
    for (const TuneSetting &setting : tune_setting_table())
        add_setting(setting.key, setting.default_value, setting.description);
}

void AdvancedSettingsWindow::add_setting(const QString &key, double default_value, const QString &description)
{
    auto *row = new SettingRow(key, default_value, description, ui.setting_rows_page);
    ui.setting_rows_layout->insertWidget(0, row);
    connect(this, &AdvancedSettingsWindow::reset_to_default, row, &SettingRow::reset_to_default);
}
