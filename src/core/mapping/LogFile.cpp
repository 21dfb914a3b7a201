#include "core/mapping/LogFile.h"

#include "core/mapping/ReadNumber.h"

#include <QFileInfo>

#include <algorithm>

namespace {

// Reading starts with a small chunk, as loading a log reads only its first lines, and doubles to the largest.
constexpr qint64 first_chunk_bytes = 1 << 14;
constexpr qint64 largest_chunk_bytes = 1 << 18;
// A long export is held whole in memory, twice over while it is turned: phone apps write a few megabytes.
constexpr qint64 largest_long_export = qint64(256) << 20;
const QString padding_field = QStringLiteral("0.00");

bool same_header(const QStringList &a, const QStringList &b)
{
    return a == b; // field by field, letter case and blanks included
}

} // namespace

LogFile::LogFile(const QString &path, const LogFile *reference, HeaderRule rule)
    : file_path(path)
    , file(path)
{
    if (!open_regular_file() || !read_layout(rule))
        return;
    if (reference && !same_header(header(), reference->header())) {
        error = QStringLiteral("Log file header doesn't match existing log files");
        return;
    }
    valid = true;
}

bool LogFile::read_layout(HeaderRule rule)
{
    restart_reading();
    // The classic rule needs two lines at most.
    const int wanted = rule == HeaderRule::Classic ? 2 : layout_sample_lines;
    QVector<QString> lines;
    int too_long_line = -1;
    QStringView line;
    while (lines.size() < wanted) {
        const LineRead read = read_line(line);
        if (read == LineRead::End)
            break;
        if (read == LineRead::TooLong) {
            too_long_line = lines.size();
            break;
        }
        lines.append(line.toString());
    }

    LogLayoutDetection detection;
    if (rule == HeaderRule::Classic)
        detection.layout = classic_log_layout(lines);
    else
        detection = detect_log_layout(lines);
    if (too_long_line >= 0 && detection.layout.header_line >= too_long_line) {
        error = QStringLiteral("Error loading file: ") + file_path + QStringLiteral(" Line ")
            + QString::number(too_long_line + 1) + QStringLiteral(" is longer than ")
            + QString::number(max_line_length) + QStringLiteral(" characters");
        return false;
    }
    if (detection.long_export)
        return read_long_export(lines, detection);
    log_layout = detection.layout;
    const QString first_name = header().value(0);
    bool is_number = false;
    read_number(first_name, &is_number, log_layout.decimal_point);
    if (log_layout.skips_repeated_header && !first_name.trimmed().isEmpty() && !is_number)
        header_name_start = first_name;
    return true;
}

bool LogFile::read_long_export(const QVector<QString> &first_lines, const LogLayoutDetection &detection)
{
    if (file.size() > largest_long_export) {
        error = QStringLiteral("Error loading file: ") + file_path
            + QStringLiteral(" This log is a \"long\" export (one reading per line) larger than ")
            + QString::number(largest_long_export >> 20) + QStringLiteral(" MB; export it with one column per item.");
        return false;
    }
    QVector<QString> lines = first_lines;
    QStringView line;
    for (;;) {
        const LineRead read = read_line(line);
        if (read == LineRead::End)
            break;
        if (read == LineRead::Line)
            lines.append(line.toString());
    }
    wide_export.setData(detection.long_export->wide_log(lines, detection.layout));
    wide_export.open(QIODevice::ReadOnly);
    source = &wide_export;
    return read_layout(HeaderRule::Detect);
}

LogFile::~LogFile() = default;

bool LogFile::open_regular_file()
{
    // Opening a FIFO waits for a writer, and a device may never end: neither is a log. A missing path or a
    // folder is left to the file system, whose own reason is the clearer one.
    const QFileInfo info(file_path);
    QString reason;
    if (info.exists() && !info.isFile() && !info.isDir())
        reason = QStringLiteral("Not a regular file");
    else if (!file.open(QIODevice::ReadOnly))
        reason = file.errorString();
    if (reason.isEmpty())
        return true;
    error = QStringLiteral("Error loading file: ") + file_path + QLatin1Char(' ') + reason;
    return false;
}

void LogFile::restart_reading()
{
    source->seek(0);
    chunk_bytes = first_chunk_bytes;
    decoder.reset();
    text.clear();
    text_pos = 0;
    file_exhausted = false;
    inside_long_line = false;
}

bool LogFile::fill_buffer()
{
    if (file_exhausted)
        return false;
    // A read error gives no bytes, like the end of the file: the records end there rather than loop.
    const QByteArray bytes = source->read(chunk_bytes);
    chunk_bytes = std::min(2 * chunk_bytes, largest_chunk_bytes);
    if (!decoder)
        decoder = std::make_unique<LogEncoding::StreamDecoder>(LogEncoding::from_start(bytes));
    if (bytes.isEmpty()) {
        file_exhausted = true;
        return false;
    }
    if (text_pos > 0) {
        text.remove(0, text_pos);
        text_pos = 0;
    }
    text.append(decoder->decode(bytes));
    return true;
}

LogFile::LineRead LogFile::read_line(QStringView &line)
{
    line = QStringView();
    if (inside_long_line)
        skip_rest_of_long_line();
    qsizetype searched = 0; // characters after text_pos already known to hold no line end
    for (;;) {
        const qsizetype end = text.indexOf(QLatin1Char('\n'), text_pos + searched);
        if (end >= 0) {
            qsizetype length = end - text_pos;
            if (length > 0 && text.at(end - 1) == QLatin1Char('\r'))
                --length;
            const qsizetype start = text_pos;
            text_pos = end + 1;
            if (length > max_line_length)
                return LineRead::TooLong;
            line = QStringView(text).mid(start, length);
            return LineRead::Line;
        }
        searched = text.size() - text_pos;
        // One character more than the limit may still be the CR of a line end in the next chunk. The rest of
        // the line is only skipped when the next line is asked for, so a load that fails here reads no further.
        if (searched > max_line_length + 1) {
            text.clear();
            text_pos = 0;
            inside_long_line = true;
            return LineRead::TooLong;
        }
        if (!fill_buffer())
            break;
    }
    if (text_pos >= text.size())
        return LineRead::End;
    // The last line has no line end.
    qsizetype length = text.size() - text_pos;
    if (text.at(text.size() - 1) == QLatin1Char('\r'))
        --length;
    const qsizetype start = text_pos;
    text_pos = text.size();
    if (length > max_line_length)
        return LineRead::TooLong;
    line = QStringView(text).mid(start, length);
    return LineRead::Line;
}

void LogFile::skip_rest_of_long_line()
{
    // Decoded chunk by chunk, so the decoder keeps its place in the text, and dropped.
    inside_long_line = false;
    while (fill_buffer()) {
        const qsizetype end = text.indexOf(QLatin1Char('\n'));
        if (end >= 0) {
            text_pos = end + 1;
            return;
        }
        text.clear();
    }
}

void LogFile::rewind()
{
    restart_reading();
    QStringView skipped;
    for (int line = 0; line < log_layout.first_record_line; ++line)
        read_line(skipped);
    malformed = 0;
}

bool LogFile::repeats_header(const CsvRecord &record) const
{
    return !header_name_start.isEmpty() && record.field(0) == header_name_start;
}

LogFile::LineKind LogFile::record_from_line(QStringView line, CsvRecord &record) const
{
    split_csv_line(line, true, false, record, log_layout.delimiter);
    return kind_of_split_line(record);
}

bool LogFile::record_from_ascii_line(QLatin1String line, CsvRecord &record, LineKind &kind) const
{
    if (!split_ascii_csv_line(line, true, false, record, log_layout.delimiter))
        return false;
    kind = kind_of_split_line(record);
    return true;
}

LogFile::LineKind LogFile::kind_of_split_line(CsvRecord &record) const
{
    const int width = header().size();
    if (repeats_header(record))
        return LineKind::RepeatedHeader;
    if (log_layout.accepts_trailing_empty_field && record.size() == width + 1
        && record.field(width).trimmed().isEmpty())
        record.drop_last_field();
    while (record.size() < width)
        record.append_field(padding_field);
    return record.size() == width ? LineKind::Record : LineKind::Malformed;
}

bool LogFile::read_record(CsvRecord &record)
{
    QStringView line;
    for (LineRead read = read_line(line); read != LineRead::End; read = read_line(line)) {
        if (read == LineRead::Line) {
            const LineKind kind = record_from_line(line, record);
            if (kind == LineKind::Record)
                return true;
            if (kind == LineKind::RepeatedHeader)
                continue;
        }
        ++malformed;
    }
    record.clear();
    return false;
}

qint64 LogFile::read_bytes(qint64 offset, char *data, qint64 size)
{
    if (!source->seek(offset))
        return 0;
    return source->read(data, size);
}

QStringList LogFile::read_record()
{
    CsvRecord record;
    read_record(record);
    return record.to_list();
}
