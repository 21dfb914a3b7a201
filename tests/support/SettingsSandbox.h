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

    // The store's file and the folder it is in.
    QString store_folder() const { return folder() + QStringLiteral("/korvane.org"); }
    QString store_path() const { return store_folder() + QStringLiteral("/KORVANE_B.conf"); }
    // The store's file written as a user or another program might have left it; false when it could not be.
    bool write_store(const QByteArray &bytes) const;
    // Empty when there is no file.
    QByteArray store_bytes() const;

private:
    QTemporaryDir dir;
};
