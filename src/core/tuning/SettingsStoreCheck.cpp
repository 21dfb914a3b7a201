/*
 * Checks whether the settings file can be written and was read in full, and returns messages for
 * the user, or an empty list when there is nothing to tell. It splits the file's bytes itself and
 * looks for the keys it finds in the opened store. If the file proves damaged, a copy is put
 * beside it, and that copy also keeps the same damage from being reported again.
 */
#include "core/tuning/SettingsStoreCheck.h"

#include "core/tuning/SettingsFileLines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSettings>

namespace {

// Korvane's keys on the file's lines that the store did not read, each once, in the order of the file. Other
// keys are carried as they are and cannot be lost.
QStringList keys_not_read(const QByteArray &bytes, const QSettings &store)
{
    QStringList unread;
    QSet<QString> listed;
    // A key may stand on several lines of the file; the set keeps it from being listed twice,
    // while the list keeps the order.
    for (const QString &key : SettingsFileLines::split(bytes).own_keys) {
        if (!store.contains(key) && !listed.contains(key)) {
            listed.insert(key);
            unread.append(key);
        }
    }
    return unread;
}

// A copy of `bytes` beside the file, unless one holding the same bytes is already there. Empty when none was
// made.
QString keep_copy(const QString &path, const QByteArray &bytes, const QDateTime &now, bool &already_kept)
{
    const QFileInfo file(path);
    const QDir folder = file.dir();
    const QString stem = file.fileName() + QStringLiteral(".damaged-");
    // Copies of any day are compared by content, so an unchanged damaged file does not gain a new
    // copy with every check. `already_kept` is only ever set to true here, so the caller must
    // start it as false.
    for (const QString &name : folder.entryList({stem + QLatin1Char('*')}, QDir::Files)) {
        QFile kept(folder.filePath(name));
        if (kept.open(QIODevice::ReadOnly) && kept.readAll() == bytes) {
            already_kept = true;
            return QString();
        }
    }
    const QString dated = stem + now.toString(QStringLiteral("yyyy-MM-dd"));
    QString copy = folder.filePath(dated);
    // A second copy on the same day gets "-2" after the date, the next "-3", so no earlier copy is
    // overwritten.
    for (int n = 2; QFileInfo::exists(copy); ++n)
        copy = folder.filePath(dated + QLatin1Char('-') + QString::number(n));
    QFile out(copy);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        return QString();
    return copy;
}

} // namespace

QStringList check_settings_store(const QSettings &store, const QDateTime &now)
{
    const QString path = store.fileName();
    const QFileInfo file(path);
    if (file.isDir())
        return {QStringLiteral("The settings file ") + path
                + QStringLiteral(" is a folder: no change of settings or table layouts will be kept.")};
    if (!file.exists()) {
        const QFileInfo folder(file.absolutePath());
        // Having no file yet is no problem in itself; it becomes one when the folder is there but
        // cannot take a file.
        if (folder.exists() && (!folder.isDir() || !folder.isWritable()))
            return {QStringLiteral("The settings folder ") + folder.filePath()
                    + QStringLiteral(" cannot be written: no change of settings or table layouts will be kept.")};
        return {};
    }
    QStringList messages;
    if (!file.isWritable())
        messages.append(QStringLiteral("The settings file ") + path
                        + QStringLiteral(" is read-only: no change of settings or table layouts will be kept."));

    QFile reading(path);
    if (!reading.open(QIODevice::ReadOnly))
        return messages;
    const QByteArray bytes = reading.readAll();
    const QStringList unread = keys_not_read(bytes, store);
    // A format error counts as damage even when no key is missing; the message then names no keys.
    if (unread.isEmpty() && store.status() != QSettings::FormatError)
        return messages;
    bool already_kept = false;
    const QString copy = keep_copy(path, bytes, now, already_kept);
    // The same bytes were kept by an earlier check, so the damage is not told again, though a
    // read-only warning still is. If no copy could be made, this stays false and the message is
    // given.
    if (already_kept)
        return messages;
    QString message = QStringLiteral("The settings file ") + path + QStringLiteral(" is damaged");
    // Keeps the message short: with 13 unread keys it names ten and ends the list with "and 3
    // more".
    constexpr int keys_named = 10;
    if (!unread.isEmpty())
        message += QStringLiteral(": these keys could not be read: ")
            + unread.mid(0, keys_named).join(QStringLiteral(", "));
    if (unread.size() > keys_named)
        message += QStringLiteral(" and ") + QString::number(unread.size() - keys_named) + QStringLiteral(" more");
    message += copy.isEmpty() ? QStringLiteral(". No copy of it could be kept.")
                              : QStringLiteral(". A copy of it as it was is kept in ") + copy + QLatin1Char('.');
    messages.append(message);
    return messages;
}
