#pragma once

#include "core/mapping/CsvRecord.h"
#include "core/mapping/DetectLogLayout.h"
#include "core/mapping/LogEncoding.h"
#include "core/mapping/LogLayout.h"

#include <QBuffer>
#include <QFile>
#include <QString>
#include <QStringList>

#include <memory>

// One loaded CSV datalog. The file stays open while the log is loaded and is read record by record, so a log of
// any length costs only a read buffer. Loading never throws: is_valid() and error_message() tell the outcome.
//
// Only regular files are read: a FIFO or a device would block or never end, and a pipe cannot go back to its
// start for the next run. A line longer than max_line_length is never held: a record that long is skipped as
// malformed, and a first line that long fails the load. The file is read as it is at each rewind, so a log that
// grew or shrank since loading yields what it holds now; a deleted log stays readable through its open handle
// where the platform allows it.
//
// Where the header and the records are, and how lines split, is the log's layout: found from the first lines
// as the common loggers write them, or by the classic rule alone. A "long" export (one reading per line) is
// turned into one column per item when it is loaded, and read from memory from then on: such exports come from
// phone apps and are small.
class LogFile final {
public:
    enum class HeaderRule {
        Detect,  // the shapes of the common loggers; a log the classic rule reads keeps the classic layout
        Classic, // the header on line 1, or on line 2 after a short title line; commas and decimal points
    };

    // Far above any logging tool's line (a few hundred columns of short numbers), low enough that a file with
    // no line ends at all costs a few megabytes rather than its whole size, twice over.
    static constexpr qsizetype max_line_length = 1 << 20;

    // Opens the file and checks its header against the reference log's header, when there is one.
    LogFile(const QString &path, const LogFile *reference, HeaderRule rule = HeaderRule::Detect);
    ~LogFile();
    Q_DISABLE_COPY_MOVE(LogFile)

    bool is_valid() const { return valid; }
    const QString &error_message() const { return error; }
    const QString &path() const { return file_path; }
    const QStringList &header() const { return log_layout.header; }
    const LogLayout &layout() const { return log_layout; }
    quint64 malformed_count() const { return malformed; }
    // The file's size now, in bytes.
    qint64 size() const { return source->size(); }

    // Back to the first record: every line before the layout's first record line is skipped (the first two by
    // the classic rule, wherever the header was).
    void rewind();
    // The next record with exactly as many fields as the header; false (and an empty record) at the end. A
    // trailing empty field and a repeated header are dropped where the layout says so, not counted.
    bool read_record(CsvRecord &record);
    QStringList read_record();

    // What one line of the log is, split by the layout: a record, a repeated header to skip, or a malformed
    // line (more fields than the header). A shorter line is padded to the header's width.
    enum class LineKind { Record, RepeatedHeader, Malformed };
    LineKind record_from_line(QStringView line, CsvRecord &record) const;
    // The same for a line of bytes that the log's encoding has yet to decode, without its line end, where that
    // can skip the decoding (see split_ascii_csv_line); false otherwise. The kind goes out through a reference:
    // a returned optional is written in two pieces and read back in one, which stalls every line.
    bool record_from_ascii_line(QLatin1String line, CsvRecord &record, LineKind &kind) const;

    // The file's bytes as they are now, for readers that take it in pieces: up to `size` bytes from `offset`
    // into `data`, fewer at the end, none past it; -1 after a read error. Reading records afterwards starts
    // with a rewind.
    qint64 read_bytes(qint64 offset, char *data, qint64 size);

private:
    enum class LineRead { Line, TooLong, End };

    bool open_regular_file();
    bool read_layout(HeaderRule rule);
    bool read_long_export(const QVector<QString> &first_lines, const LogLayoutDetection &detection);
    bool repeats_header(const CsvRecord &record) const;
    LineKind kind_of_split_line(CsvRecord &record) const;
    LineRead read_line(QStringView &line);
    void skip_rest_of_long_line();
    bool fill_buffer();
    void restart_reading();

    QString error;
    QString file_path;
    LogLayout log_layout;
    // The header's first field, when it names a column, to know a repeated header by; else empty.
    QString header_name_start;
    quint64 malformed = 0;
    bool valid = false;

    QFile file;
    QBuffer wide_export; // a long export turned into one column per item
    QIODevice *source = &file;
    std::unique_ptr<LogEncoding::StreamDecoder> decoder; // made from the first chunk
    QString text;          // decoded text not yet handed out
    qsizetype text_pos = 0; // start of the next line in text
    bool file_exhausted = false;
    qint64 chunk_bytes = 0; // the next read's
    bool inside_long_line = false; // the line last reported too long has not been read to its end
};
