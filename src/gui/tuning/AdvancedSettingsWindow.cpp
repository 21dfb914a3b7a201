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
        add_setting(setting);
}

void AdvancedSettingsWindow::add_setting(const TuneSetting &setting)
{
    auto *row = new SettingRow(setting, ui.setting_rows_page);
    ui.setting_rows_layout->insertWidget(0, row);
    connect(this, &AdvancedSettingsWindow::reset_to_default, row, &SettingRow::reset_to_default);
}
