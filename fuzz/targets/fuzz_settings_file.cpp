#include "FuzzTargets.h"

#include "core/analysis/layouts/TableLayoutList.h"
#include "core/analysis/layouts/TableLayoutRules.h"
#include "core/tuning/TuneSettings.h"

#include <QSettings>
#include <QTemporaryFile>

#include <cmath>

// The settings file as a user or a crash may leave it: every TUNE_* value still reads as a finite number, held
// values stay in the settings window's range, and the layout list still loads.
void fuzz_settings_file(const std::uint8_t *data, std::size_t size)
{
    QTemporaryFile file;
    if (!file.open())
        return;
    file.write(reinterpret_cast<const char *>(data), qint64(size));
    file.close();

    QSettings store(file.fileName(), QSettings::IniFormat);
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
}
