#include "support/SettingsSandbox.h"

#include "core/tuning/SettingsStore.h"

#include <QSettings>

SettingsSandbox::SettingsSandbox()
{
    SettingsStore::place_in(dir.path());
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
