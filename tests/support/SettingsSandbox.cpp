#include "support/SettingsSandbox.h"

#include "core/tuning/SettingsStore.h"

#include <QSettings>

SettingsSandbox::SettingsSandbox()
{
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
    clear();
}

SettingsSandbox::~SettingsSandbox()
{
    clear();
}

void SettingsSandbox::clear()
{
    auto store = SettingsStore::open();
    store->clear();
    store->sync();
}
