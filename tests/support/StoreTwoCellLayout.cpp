/*
 * Writes one user preset and the minimum record count straight into the settings store, for code
 * that reads it afterwards.
 */
#include "support/StoreTwoCellLayout.h"

#include "core/tuning/SettingsStore.h"

void store_two_cell_layout()
{
    const auto store = SettingsStore::open();
    // One preset, so its keys carry index 0.
    store->setValue(QStringLiteral("N_USER_PRESETS"), 1);
    store->setValue(QStringLiteral("USER_PRESET0_NAME"), QStringLiteral("Two cells"));
    store->setValue(QStringLiteral("USER_PRESET0_MAP"), QStringLiteral("50,100"));
    store->setValue(QStringLiteral("USER_PRESET0_RPM"), QStringLiteral("1000,2000"));
    store->setValue(QStringLiteral("TUNE_MINIMUM_RECORDS"), 1);
}
