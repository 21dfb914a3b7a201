#include "core/tuning/SettingsFileLines.h"

#include <QLatin1String>

#include <string_view>

bool is_own_settings_key(QStringView key)
{
    const auto starts = [&](const char *prefix) { return key.startsWith(QLatin1String(prefix)); };
    return starts("TUNE_") || starts("USER_PRESET") || key == QLatin1String("N_USER_PRESETS")
        || (starts("WINDOW_") && key.endsWith(QLatin1String("_GEOMETRY"))) || starts("REMEMBERED_COLUMNS/");
}

namespace {

bool is_blank(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && is_blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back()))
        text.remove_suffix(1);
    return text;
}

QByteArray bytes_of(std::string_view text)
{
    return QByteArray(text.data(), qsizetype(text.size()));
}

// Whether a written key or section name can be part of one of Korvane's names, which are plain ASCII words
// joined by '/' (written '\'): others are written encoded or hold characters Korvane's never do.
bool plain_name(std::string_view written)
{
    for (const char c : written) {
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '\\'
              || c == '/'))
            return false;
    }
    return true;
}

// Where the lines of the current section go and under which header.
class Section final {
public:
    // A header line, its line end included, and its content without blanks around it.
    void start(std::string_view line, std::string_view content)
    {
        header_line = line;
        foreign_header_written = false;
        std::string_view name = content.substr(1);
        name = trimmed(name.substr(0, name.find(']')));
        const bool general = bytes_of(name).compare("general", Qt::CaseInsensitive) == 0;
        // A section whose name is not plain holds none of Korvane's keys.
        plain_section = general || plain_name(name);
        prefix = general ? QByteArray() : bytes_of(name) + '/';
        own_header = general ? QByteArray("[General]") : '[' + bytes_of(name) + ']';
    }

    // The store's name of a key written on a line of this section when it is one of Korvane's, else empty.
    QString own_key(std::string_view written) const
    {
        // Most keys of a large file are someone else's: their first letter tells.
        const char first = prefix.isEmpty() ? (written.empty() ? 0 : written.front()) : prefix.front();
        if (!(first == 'T' || first == 'U' || first == 'N' || first == 'W' || first == 'R') || !plain_section
            || !plain_name(written))
            return QString();
        QString key = QString::fromLatin1(prefix + bytes_of(written));
        key.replace(QLatin1Char('\\'), QLatin1Char('/'));
        // Korvane's names have no empty part: Qt would read such a key under another name, and one that ends in a
        // backslash escapes the '=' after it.
        const bool whole_parts = !key.startsWith(QLatin1Char('/')) && !key.endsWith(QLatin1Char('/'))
            && !key.contains(QLatin1String("//"));
        return whole_parts && is_own_settings_key(key) ? key : QString();
    }

    void add_foreign(QByteArray &foreign, std::string_view line)
    {
        if (!foreign_header_written)
            foreign.append(header_line.data(), qsizetype(header_line.size()));
        foreign_header_written = true;
        foreign.append(line.data(), qsizetype(line.size()));
    }

    void add_own(QByteArray &own, std::string_view content)
    {
        if (own_header != last_own_header)
            own += own_header + '\n';
        last_own_header = own_header;
        own.append(content.data(), qsizetype(content.size()));
        own += '\n';
    }

private:
    // Lines before any header belong to [General] and need no header line.
    std::string_view header_line;
    bool foreign_header_written = true;
    bool plain_section = true;
    QByteArray prefix;
    QByteArray own_header = "[General]";
    QByteArray last_own_header;
};

// One line, up to a line end ("\r", "\n" or "\r\n").
struct IniLine {
    std::string_view whole;   // with its line end
    std::string_view content; // without it, and without blanks around it
};

IniLine next_line(std::string_view bytes, size_t &start)
{
    const size_t begin = start;
    size_t end = start;
    while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r')
        ++end;
    size_t next = end;
    if (next < bytes.size())
        next += bytes[next] == '\r' && next + 1 < bytes.size() && bytes[next + 1] == '\n' ? 2 : 1;
    start = next;
    return IniLine{bytes.substr(begin, next - begin), trimmed(bytes.substr(begin, end - begin))};
}

} // namespace

SettingsFileLines SettingsFileLines::split(const QByteArray &file)
{
    SettingsFileLines lines;
    Section section;
    const std::string_view bytes(file.constData(), size_t(file.size()));
    // Most of a large file is someone else's.
    lines.foreign.reserve(file.size());
    size_t start = 0;
    const QByteArray mark = utf8_byte_order_mark();
    const bool marked = file.startsWith(mark);
    if (marked) {
        lines.foreign += mark;
        start = size_t(mark.size());
    }
    while (start < bytes.size()) {
        const IniLine line = next_line(bytes, start);
        if (line.content.empty())
            continue;
        if (line.content.front() == '[') {
            section.start(line.whole, line.content);
            continue;
        }
        const size_t equals = line.content.find('=');
        const QString key = equals != 0 && equals != std::string_view::npos
            ? section.own_key(trimmed(line.content.substr(0, equals)))
            : QString();
        if (!key.isEmpty()) {
            section.add_own(lines.own, line.content);
            lines.own_keys.append(key);
        } else {
            section.add_foreign(lines.foreign, line.whole);
        }
    }
    // A line of someone else's that begins with the mark's bytes, first in a file without one, is told from the
    // mark by the header of the section it is in.
    if (!marked && lines.foreign.startsWith(mark))
        lines.foreign.prepend("[General]\n");
    return lines;
}

bool SettingsFileLines::starts_with_header(const QByteArray &lines, qsizetype position)
{
    const char *text = lines.constData();
    while (position < lines.size() && is_blank(text[position]))
        ++position;
    return position < lines.size() && text[position] == '[';
}
