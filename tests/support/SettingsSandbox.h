#pragma once

#include <QTemporaryDir>

// Points the per-user settings store at an empty folder of its own for as long as it lives, so tests start
// from an empty store and never touch the real user's settings.
class SettingsSandbox final {
public:
    SettingsSandbox();
    ~SettingsSandbox();
    Q_DISABLE_COPY_MOVE(SettingsSandbox)

    // Removes every key, as a fresh install would have it.
    void clear();
    QString folder() const { return dir.path(); }

private:
    QTemporaryDir dir;
};
