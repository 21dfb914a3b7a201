#include "core/tuning/SettingsStoreCheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSettings>

namespace {

bool is_plain_name(const QByteArray &name)
{
    if (name.isEmpty())
        return false;
    for (const char c : name) {
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    }
    return true;
}

// The keys the lines of an INI file name ("Section/key", or "key" under [General], as the store names them)
// that the store did not read, each once, in the order of the file. Only plain names are looked at: other
// names are stored encoded, and Korvane writes none. One pass over the bytes, asking the store key by key:
// a store full of foreign keys costs little more than Qt's own reading of it, and no list of them is made.
QStringList keys_not_read(const QByteArray &bytes, const QSettings &store)
{
    QStringList unread;
    QSet<QString> listed;
    QByteArray section;
    for (qsizetype start = 0; start < bytes.size();) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        const QByteArray line = bytes.mid(start, end - start).trimmed();
        start = end + 1;
        if (line.isEmpty() || line.startsWith(';') || line.startsWith('#'))
            continue;
        if (line.startsWith('[') && line.endsWith(']')) {
            section = line.mid(1, line.size() - 2).trimmed();
            if (section == "General")
                section.clear();
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (equals <= 0)
            continue;
        const QByteArray name = line.left(equals).trimmed();
        if (!is_plain_name(name) || !(section.isEmpty() || is_plain_name(section)))
            continue;
        const QString key = QString::fromLatin1(section.isEmpty() ? name : section + '/' + name);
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
    const QStringList unread = keys_not_read(bytes, store);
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
