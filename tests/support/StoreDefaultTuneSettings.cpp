/*
 * Copies each row of the tuning table into the store under its own key, replacing any value there.
 */
#include "support/StoreDefaultTuneSettings.h"

#include "core/tuning/SettingsStore.h"
#include "core/tuning/TuneSettings.h"

void store_default_tune_settings()
{
    const std::unique_ptr<QSettings> store = SettingsStore::open();
    for (const TuneSetting &setting : tune_setting_table())
        store->setValue(setting.key, setting.default_value);
}
