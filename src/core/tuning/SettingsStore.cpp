#include "core/tuning/SettingsStore.h"

std::unique_ptr<QSettings> SettingsStore::open()
{
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       QLatin1String(organisation), QLatin1String(application));
}
