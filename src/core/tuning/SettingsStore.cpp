#include "core/tuning/SettingsStore.h"

#include "core/common/ApplicationIdentity.h"

std::unique_ptr<QSettings> SettingsStore::open()
{
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       QLatin1String(ApplicationIdentity::organisation), QLatin1String(file_name));
}
