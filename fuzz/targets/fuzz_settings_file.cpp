#include "FuzzTargets.h"

#include "core/analysis/layouts/TableLayoutList.h"
#include "core/analysis/layouts/TableLayoutRules.h"
#include "core/tuning/SettingsFileFormat.h"
#include "core/tuning/SettingsFileLines.h"
#include "core/tuning/TuneSettings.h"

#include <QBuffer>
#include <QSettings>
#include <QTemporaryFile>

#include <cmath>

namespace {

// The file as the store's format reads it.
QSettings::SettingsMap read_map(const QByteArray &bytes)
{
    QBuffer reading;
    reading.setData(bytes);
    reading.open(QIODevice::ReadOnly);
    QSettings::SettingsMap map;
    FUZZ_CHECK(SettingsFileFormat::read(reading, map));
    return map;
}

// Korvane's keys in the file as the store's format reads it.
QStringList own_keys(const QByteArray &bytes)
{
    QStringList own;
    for (const QString &key : read_map(bytes).keys()) {
        if (is_own_settings_key(key))
            own.append(key);
    }
    return own;
}

// The file as the store's format reads and writes it back.
QByteArray read_and_written(const QByteArray &bytes)
{
    QBuffer writing;
    writing.open(QIODevice::WriteOnly);
    FUZZ_CHECK(SettingsFileFormat::write(writing, read_map(bytes)));
    return writing.data();
}

} // namespace

// The settings file as a user or a crash may leave it: every TUNE_* value still reads as a finite number, held
// values stay in the settings window's range, and the layout list still loads. Written back, Korvane's keys are
// all there (their values as Qt's own reader and writer keep them), and from the second write on the file stays
// the same (the first may move a key of someone else's
// that Qt's reader found in a line of Korvane's, say after a comment that ends in a backslash).
void fuzz_settings_file(const std::uint8_t *data, std::size_t size)
{
    QTemporaryFile file;
    if (!file.open())
        return;
    file.write(reinterpret_cast<const char *>(data), qint64(size));
    file.close();

    QSettings store(file.fileName(), SettingsFileFormat::format());
    for (const TuneSetting &setting : tune_setting_table()) {
        const double stored = stored_setting_value(store, setting.key, setting.default_value);
        FUZZ_CHECK(std::isfinite(stored));
        const double held = held_setting_value(stored);
        FUZZ_CHECK(held >= -10000 && held <= 10000);
    }
    const TuneValues values = stored_tune_values_with_defaults(store);
    for (const TuneSetting &setting : tune_setting_table())
        FUZZ_CHECK(std::isfinite(values.*setting.member));

    TableLayoutList layouts(store);
    layouts.rebuild();
    FUZZ_CHECK(layouts.size() >= 5);
    FUZZ_CHECK(layouts.default_layout() != nullptr && is_valid_layout(*layouts.default_layout()));

    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QByteArray once = read_and_written(bytes);
    FUZZ_CHECK(own_keys(once) == own_keys(bytes));
    const QByteArray twice = read_and_written(once);
    FUZZ_CHECK(read_and_written(twice) == twice);
}
