#include "core/tuning/SettingsFileFormat.h"

#include "core/tuning/SettingsFileLines.h"

#include <QFile>
#include <QTemporaryDir>

#include <optional>

namespace {

// Qt's INI reader and writer work on files only: Korvane's few lines pass through a file of their own.
class IniScratchFile final {
public:
    bool is_valid() const { return dir.isValid(); }
    QString path() const { return dir.filePath(QStringLiteral("settings.ini")); }

    bool write_bytes(const QByteArray &bytes) const
    {
        QFile file(path());
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }

    std::optional<QByteArray> read_bytes() const
    {
        QFile file(path());
        if (!file.exists())
            return QByteArray();
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return file.readAll();
    }

private:
    QTemporaryDir dir;
};

std::optional<QSettings::SettingsMap> parsed_ini(const QByteArray &bytes)
{
    QSettings::SettingsMap map;
    if (bytes.isEmpty())
        return map;
    const IniScratchFile scratch;
    if (!scratch.is_valid() || !scratch.write_bytes(bytes))
        return std::nullopt;
    const QSettings ini(scratch.path(), QSettings::IniFormat);
    for (const QString &key : ini.allKeys())
        map.insert(key, ini.value(key));
    return map;
}

std::optional<QByteArray> ini_text(const QSettings::SettingsMap &map)
{
    if (map.isEmpty())
        return QByteArray();
    const IniScratchFile scratch;
    if (!scratch.is_valid())
        return std::nullopt;
    {
        QSettings ini(scratch.path(), QSettings::IniFormat);
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            ini.setValue(it.key(), it.value());
        ini.sync();
        if (ini.status() != QSettings::NoError)
            return std::nullopt;
    }
    return scratch.read_bytes();
}

} // namespace

QSettings::Format SettingsFileFormat::format()
{
    static const QSettings::Format registered = QSettings::registerFormat(QStringLiteral("conf"), read, write);
    return registered;
}

bool SettingsFileFormat::read(QIODevice &device, QSettings::SettingsMap &map)
{
    const SettingsFileLines lines = SettingsFileLines::split(device.readAll());
    QByteArray foreign = lines.foreign;
    if (const std::optional<QSettings::SettingsMap> own = parsed_ini(lines.own)) {
        map = *own;
    } else {
        // Unparsed, Korvane's lines are carried like the others, so that no write can lose them.
        foreign += lines.own;
    }
    if (!foreign.isEmpty())
        map.insert(QLatin1String(foreign_lines_key), foreign);
    // Never a failure: Qt would then write the file from nothing at the next change.
    return true;
}

bool SettingsFileFormat::write(QIODevice &device, const QSettings::SettingsMap &map)
{
    QSettings::SettingsMap own = map;
    const QByteArray foreign = own.take(QLatin1String(foreign_lines_key)).toByteArray();
    std::optional<QByteArray> own_text = ini_text(own);
    // A failed write leaves the file as it was.
    if (!own_text)
        return false;
    // Korvane's keys first, so that whatever someone else's lines hold (a stray double quote) no INI reader
    // takes them in; someone else's after them, under a header of their own where they have none, as the
    // lines before the file's first header belong to [General]. A byte-order mark stays the file's first bytes.
    const QByteArray mark = utf8_byte_order_mark();
    const qsizetype marked = foreign.startsWith(mark) ? mark.size() : 0;
    const qsizetype rest = foreign.size() - marked;
    if (!own_text->isEmpty() && rest > 0 && !SettingsFileLines::starts_with_header(foreign, marked)) {
        if (!own_text->endsWith('\n'))
            *own_text += '\n';
        *own_text += "[General]\n";
    }
    return device.write(foreign.constData(), marked) == marked
        && device.write(*own_text) == own_text->size()
        && device.write(foreign.constData() + marked, rest) == rest;
}
