#include "core/tuning/SettingsStoreCheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>

namespace {

// The keys the lines of an INI file name, as the store lists them ("Section/key", or "key" under
// [General]). Only plain names are listed: other names are stored encoded, and Korvane writes none.
QStringList keys_in_lines(const QByteArray &bytes)
{
    static const QRegularExpression plain_key(QStringLiteral("^[A-Za-z0-9_]+$"));
    QStringList keys;
    QString section;
    for (const QByteArray &raw_line : bytes.split('\n')) {
        const QString line = QString::fromUtf8(raw_line).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = line.mid(1, line.size() - 2).trimmed();
            if (section == QLatin1String("General"))
                section.clear();
            continue;
        }
        const int equals = line.indexOf(QLatin1Char('='));
        if (equals <= 0)
            continue;
        const QString key = line.left(equals).trimmed();
        if (!plain_key.match(key).hasMatch() || !plain_key.match(section.isEmpty() ? key : section).hasMatch())
            continue;
        keys.append(section.isEmpty() ? key : section + QLatin1Char('/') + key);
    }
    return keys;
}

// A copy of `bytes` beside the file, unless one holding the same bytes is already there. Empty when none was
// made.
QString keep_copy(const QString &path, const QByteArray &bytes, const QDateTime &now, bool &already_kept)
{
    const QFileInfo file(path);
    const QDir folder = file.dir();
    const QString stem = file.fileName() + QStringLiteral(".damaged-");
    for (const QString &name : folder.entryList({stem + QLatin1Char('*')}, QDir::Files)) {
        QFile kept(folder.filePath(name));
        if (kept.open(QIODevice::ReadOnly) && kept.readAll() == bytes) {
            already_kept = true;
            return QString();
        }
    }
    const QString dated = stem + now.toString(QStringLiteral("yyyy-MM-dd"));
    QString copy = folder.filePath(dated);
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
    const QStringList read_keys = store.allKeys();
    const QSet<QString> read(read_keys.cbegin(), read_keys.cend());
    QStringList unread;
    for (const QString &key : keys_in_lines(bytes)) {
        if (!read.contains(key) && !unread.contains(key))
            unread.append(key);
    }
    if (unread.isEmpty() && store.status() != QSettings::FormatError)
        return messages;
    bool already_kept = false;
    const QString copy = keep_copy(path, bytes, now, already_kept);
    if (already_kept)
        return messages;
    QString message = QStringLiteral("The settings file ") + path + QStringLiteral(" is damaged");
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
