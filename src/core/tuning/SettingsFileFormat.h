#pragma once

#include <QSettings>

// The settings file in Qt's own INI format, of which only Korvane's keys are parsed: a file that holds much
// else opens in the time and memory its few keys take. Every other line is carried as it was, under one key of
// the store (`foreign_lines_key`) that Korvane never reads, and written back after Korvane's keys, which Qt's
// INI writer writes as it always has. So the file stays one that Qt's INI reader and earlier versions read.
class SettingsFileFormat final {
public:
    static constexpr const char *foreign_lines_key = "%FOREIGN_LINES";

    // Registered with Qt on first use.
    static QSettings::Format format();

    static bool read(QIODevice &device, QSettings::SettingsMap &map);
    static bool write(QIODevice &device, const QSettings::SettingsMap &map);
};
