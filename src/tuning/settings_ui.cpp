/*
 * Builds one row per entry of the tuning settings table and passes a reset of all settings on to
 * the rows through one signal.
 */
#include "tuning/settings_ui.h"

#include "tuning/TuneSettings.h"
#include "tuning/settings_item.h"

// The icons live in the static widget library, whose resources must be registered by hand.
static void register_icon_resource()
{
    Q_INIT_RESOURCE(icons);
}

settings_ui::settings_ui(QWidget *parent)
    : QWidget(parent)
{
    // The static local runs the registration once, before setupUi builds the form.
    static const bool icons_registered = (register_icon_resource(), true);
    Q_UNUSED(icons_registered)
    ui.setupUi(this);
    for (const TuneSetting &setting : tune_setting_table())
        add_setting(setting.key, setting.default_value, setting.description);
}

void settings_ui::add_setting(const QString &key, double default_value, const QString &description)
{
    auto *row = new settings_item(key, default_value, description, ui.settings_list_layout);
    // Index 0 puts each row ahead of the earlier ones, so the table's last entry comes first.
    ui.settings_list_container->insertWidget(0, row);
    connect(this, &settings_ui::reset_to_default, row, &settings_item::reset_to_default);
}

void settings_ui::on_reset_all_btn_clicked()
{
    emit reset_to_default();
}
