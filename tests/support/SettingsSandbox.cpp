/*
 * Gives a test a settings store in a folder of its own, emptied at both ends of its life, with raw
 * access to the file's bytes.
 */
#include "support/SettingsSandbox.h"

#include "core/tuning/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QSettings>

SettingsSandbox::SettingsSandbox()
{
    // Must precede clear(), which would otherwise empty whatever store open() finds.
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

bool SettingsSandbox::write_store(const QByteArray &bytes) const
{
    QFile file(store_path());
    // Opening a file does not create its folder, so that comes first.
    return QDir().mkpath(store_folder()) && file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(bytes) == bytes.size();
}

QByteArray SettingsSandbox::store_bytes() const
{
    QFile file(store_path());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
