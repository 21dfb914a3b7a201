/*
 * Builds the settings window from tune_setting_table(), making one SettingRow for each entry and
 * handing every row the same store. The rows read and write their own values; the window only
 * arranges them and passes on the reset. A click on the reset button emits the window's
 * reset_to_default signal, and each row answers it by writing its own default.
 */
#include "gui/tuning/AdvancedSettingsWindow.h"

#include "core/tuning/TuneSettings.h"
#include "gui/tuning/SettingRow.h"
#include "gui/widgets/RowListArea.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

// The icons live in the static widget library, whose resources must be registered by hand.
static void register_icon_resource()
{
    // The macro declares a function outside any namespace, so it has to stay in a global function
    // and cannot move into a namespace or a member of a class inside one.
    Q_INIT_RESOURCE(icons);
}

AdvancedSettingsWindow::AdvancedSettingsWindow(QSettings &store, QWidget *parent)
    : QWidget(parent)
    , setting_rows_area(new RowListArea(QStringLiteral("setting_rows")))
    , store(store)
{
    // A static initialiser runs once per process, so further windows do not register the icons
    // again. It comes before the first icon path is used below.
    static const bool icons_registered = (register_icon_resource(), true);
    Q_UNUSED(icons_registered)
    setObjectName(QStringLiteral("advanced_settings_window"));
    setWindowTitle(QStringLiteral("Advanced Settings"));
    resize(504, 445);

    auto* warning_label = new QLabel(QStringLiteral(
        "WARNING!!! EDITING THESE SETTINGS IS STRICTLY FORBIDDEN AND WILL DEFINITELY VOID YOUR WARRANTY"));
    warning_label->setObjectName(QStringLiteral("warning_label"));
    warning_label->setWordWrap(true);

    setting_rows_area->setObjectName(QStringLiteral("setting_rows_area"));
    setting_rows_area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto *reset_all_button = new QPushButton(QStringLiteral("Reset to Defaults"));
    reset_all_button->setObjectName(QStringLiteral("reset_all_button"));
    reset_all_button->setIcon(QIcon(QStringLiteral(":/icons/delete_icon&16.png")));
    connect(reset_all_button, &QPushButton::clicked, this, &AdvancedSettingsWindow::reset_to_default);
    auto *reset_line = new QHBoxLayout;
    reset_line->addWidget(reset_all_button);
    reset_line->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(warning_label);
    layout->addWidget(setting_rows_area);
    layout->addLayout(reset_line);

    for (const TuneSetting &setting : tune_setting_table())
        add_setting(setting);
}

void AdvancedSettingsWindow::add_setting(const TuneSetting &setting)
{
    auto *row = new SettingRow(setting, store);
    // Each row goes above the earlier ones, so table entries A, B, C are shown as C, B, A.
    setting_rows_area->add_on_top(row);
    connect(this, &AdvancedSettingsWindow::reset_to_default, row, &SettingRow::reset_to_default);
}
