#pragma once

#include <QSettings>

#include <memory>

// The per-user settings store shared by the tuning constants and the user table layouts. Every handle opened
// here sees what any other handle wrote, at once.
class SettingsStore final {
public:
    static constexpr const char *organisation = "korvane.org";
    static constexpr const char *application = "KORVANE_B";

    static std::unique_ptr<QSettings> open();
};
