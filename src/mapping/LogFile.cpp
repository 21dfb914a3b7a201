/*
 * Reads a CSV log in chunks and hands out its records one at a time, each as wide as the header.
 * The constructor opens the file, takes the header and compares it with the reference log's,
 * setting valid only when all of that succeeded. After that, read_record() pulls lines from
 * read_line(), which calls fill_buffer() whenever the decoded text holds no complete line. All of
 * them share text and text_pos, the start of the unread part.
 */
#include "mapping/LogFile.h"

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
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("Error loading file: ") + path + QLatin1Char(' ') + file.errorString();
        return;
    }
    restart_reading();

    CsvRecord fields;
    QStringView line;
    read_line(line);
    split_csv_line(line, true, false, fields);
    if (fields.size() < 3) {
        // A title line: the column names are on the next line.
        line = QStringView();
        read_line(line);
        split_csv_line(line, true, false, fields);
    }
    header_fields = fields.to_list();

    if (reference && !same_header(header_fields, reference->header())) {
        error = QStringLiteral("Log file header doesn't match existing log files");
        return;
    }
    valid = true;
}

LogFile::~LogFile() = default;

void LogFile::restart_reading()
{
    file.seek(0);
    // Without a codec the next fill_buffer() chooses one again from the first bytes of the file.
    codec = nullptr;
    decoder.reset();
    text.clear();
    text_pos = 0;
    file_exhausted = false;
}

bool LogFile::fill_buffer()
{
    if (file_exhausted)
        return false;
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
        // Dropping the text already read keeps the buffer small, but it invalidates views from
        // earlier read_line() calls, so a line must be used before the next one is read.
        text.remove(0, text_pos);
        text_pos = 0;
    }
    // The decoder keeps its state between calls, so a character whose bytes fall into two chunks
    // is still decoded whole.
    text.append(decoder->toUnicode(bytes));
    return true;
}

bool LogFile::read_line(QStringView &line)
{
    for (;;) {
        const qsizetype end = text.indexOf(QLatin1Char('\n'), text_pos);
        if (end >= 0) {
            qsizetype length = end - text_pos;
            // For "abc" ended by CR LF, end - text_pos is 4 and the line's length becomes 3.
            if (length > 0 && text.at(end - 1) == QLatin1Char('\r'))
                --length;
            line = QStringView(text).mid(text_pos, length);
            text_pos = end + 1;
            return true;
        }
        if (!fill_buffer())
            break;
    }
    if (text_pos >= text.size())
        return false;
    // The last line has no line end.
    qsizetype length = text.size() - text_pos;
    if (text.at(text.size() - 1) == QLatin1Char('\r'))
        --length;
    line = QStringView(text).mid(text_pos, length);
    text_pos = text.size();
    return true;
}

void LogFile::rewind()
{
    restart_reading();
    QStringView skipped;
    read_line(skipped);
    read_line(skipped);
    malformed = 0;
}

bool LogFile::read_record(CsvRecord &record)
{
    const int width = header_fields.size();
    QStringView line;
    while (read_line(line)) {
        split_csv_line(line, true, false, record);
        // With five header columns, a line of three fields gains two of "0.00", while a line of
        // six is counted as malformed and skipped.
        while (record.size() < width)
            record.append_field(padding_field);
        if (record.size() == width)
            return true;
        ++malformed;
    }
    record.clear();
    return false;
}

QStringList LogFile::read_record()
{
    CsvRecord record;
    // The result can be ignored because the record is cleared at the end of the file, which the
    // caller sees as an empty list.
    read_record(record);
    return record.to_list();
}
