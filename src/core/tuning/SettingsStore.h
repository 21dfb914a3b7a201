#pragma once

#include <QSettings>

#include <memory>

// The per-user settings store shared by the tuning constants, the user table layouts and the windows' places.
// A program opens it once and hands the handle down: the window through its session, korvane-cli for its run.
class SettingsStore final {
public:
    // The store's file keeps the name every earlier version used, so a user's settings and layouts stay.
    static constexpr const char *file_name = "KORVANE_B";

    static std::unique_ptr<QSettings> open();
    // Keeps the stores opened from now on in `folder` rather than the user's own (tests, benchmarks, tools).
    static void place_in(const QString &folder);
};
