#pragma once

#include <QByteArray>
#include <QStringList>
#include <QStringView>

// Whether the store's key is one Korvane reads or writes: the tuning values, the user layouts, the windows'
// places and the remembered columns. Every other key in the file belongs to someone else.
bool is_own_settings_key(QStringView key);

// The lines of a settings file in Qt's INI format, parted into those holding Korvane's keys and all others, so
// that only Korvane's are parsed however much else the file holds. Lines are told apart one by one, where Qt's
// reader would run a line on past a stray double quote or a line end escaped by a backslash: someone else's
// value cannot take Korvane's keys into it, and every key Qt's reader finds among Korvane's lines is one whose
// line was looked at here.
struct SettingsFileLines {
    // Korvane's lines as an INI file of their own, each under its section's header.
    QByteArray own;
    // Every other line as it was, with the section headers it needs and without blank lines, which Qt's writer
    // leaves between sections and would otherwise pile up write after write.
    QByteArray foreign;
    // The keys Korvane's lines name, as the store names them ("TUNE_DISTANCE_RPM",
    // "REMEMBERED_COLUMNS/<header>/<parameter>"), in the order of the file.
    QStringList own_keys;

    static SettingsFileLines split(const QByteArray &bytes);
    // Whether the lines from `position` on start with a section header, as split tells one.
    static bool starts_with_header(const QByteArray &lines, qsizetype position);
};

// The UTF-8 byte-order mark: Qt's reader passes over it at the start of a file, and it stays the file's first
// bytes.
inline QByteArray utf8_byte_order_mark()
{
    return QByteArrayLiteral("\xef\xbb\xbf");
}
