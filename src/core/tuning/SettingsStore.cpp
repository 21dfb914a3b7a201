#include "core/tuning/SettingsStore.h"

#include "core/common/ApplicationIdentity.h"
#include "core/tuning/SettingsFileFormat.h"

namespace {

// Where Qt's native store is an INI file, the same file read so that only Korvane's keys are parsed; elsewhere
// (the registry, property lists) the native store itself.
QSettings::Format store_format()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    return SettingsFileFormat::format();
#else
    return QSettings::NativeFormat;
#endif
}

} // namespace

std::unique_ptr<QSettings> SettingsStore::open()
{
    return std::make_unique<QSettings>(store_format(), QSettings::UserScope,
                                       QLatin1String(ApplicationIdentity::organisation), QLatin1String(file_name));
}

void SettingsStore::place_in(const QString &folder)
{
    QSettings::setPath(store_format(), QSettings::UserScope, folder);
}
