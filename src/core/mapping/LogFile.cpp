#include "core/mapping/LogFile.h"

#include <QFileInfo>
#include <QTextCodec>
#include <QTextDecoder>

namespace {

constexpr qint64 read_chunk_bytes = 1 << 18;
const QString padding_field = QStringLiteral("0.00");

bool same_header(const QStringList &a, const QStringList &b)
{
    return a == b; // field by field, letter case and blanks included
}

} // namespace

LogFile::LogFile(const QString &path, const LogFile *reference)
    : file_path(path)
    , file(path)
{
    if (!open_regular_file())
        return;
    restart_reading();

    CsvRecord fields;
    QStringView line;
    int line_number = 1;
    LineRead read = read_line(line);
    if (read != LineRead::TooLong) {
        split_csv_line(line, true, false, fields);
        if (fields.size() < 3) {
            // A title line: the column names are on the next line.
            line_number = 2;
            read = read_line(line);
            split_csv_line(line, true, false, fields);
        }
    }
    if (read == LineRead::TooLong) {
        error = QStringLiteral("Error loading file: ") + path + QStringLiteral(" Line ") + QString::number(line_number)
            + QStringLiteral(" is longer than ") + QString::number(max_line_length) + QStringLiteral(" characters");
        return;
    }
    header_fields = fields.to_list();

    if (reference && !same_header(header_fields, reference->header())) {
        error = QStringLiteral("Log file header doesn't match existing log files");
        return;
    }
    valid = true;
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
    file.seek(0);
    codec = nullptr;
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
    const QByteArray bytes = file.read(read_chunk_bytes);
    if (!codec) {
        // As a text stream does it: a byte-order mark picks the Unicode encoding, else the system code page.
        codec = QTextCodec::codecForUtfText(bytes, QTextCodec::codecForLocale());
        decoder.reset(codec->makeDecoder());
    }
    if (bytes.isEmpty()) {
        file_exhausted = true;
        return false;
    }
    if (text_pos > 0) {
        text.remove(0, text_pos);
        text_pos = 0;
    }
    text.append(decoder->toUnicode(bytes));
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
    for (int line = 0; line < first_record_line(); ++line)
        read_line(skipped);
    malformed = 0;
}

bool LogFile::record_from_line(QStringView line, CsvRecord &record) const
{
    const int width = header_fields.size();
    split_csv_line(line, true, false, record);
    while (record.size() < width)
        record.append_field(padding_field);
    return record.size() == width;
}

bool LogFile::read_record(CsvRecord &record)
{
    QStringView line;
    for (LineRead read = read_line(line); read != LineRead::End; read = read_line(line)) {
        if (read == LineRead::Line && record_from_line(line, record))
            return true;
        ++malformed;
    }
    record.clear();
    return false;
}

qint64 LogFile::read_bytes(qint64 offset, char *data, qint64 size)
{
    if (!file.seek(offset))
        return 0;
    return file.read(data, size);
}

QStringList LogFile::read_record()
{
    CsvRecord record;
    read_record(record);
    return record.to_list();
}
