#pragma once

#include "core/mapping/CsvRecord.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <memory>

class QTextCodec;
class QTextDecoder;

// One loaded CSV datalog. The file stays open while the log is loaded and is read record by record, so a log of
// any length costs only a read buffer. Loading never throws: is_valid() and error_message() tell the outcome.
//
// Only regular files are read: a FIFO or a device would block or never end, and a pipe cannot go back to its
// start for the next run. A line longer than max_line_length is never held: a record that long is skipped as
// malformed, and a first line that long fails the load. The file is read as it is at each rewind, so a log that
// grew or shrank since loading yields what it holds now; a deleted log stays readable through its open handle
// where the platform allows it.
class LogFile final {
public:
    // Far above any logging tool's line (a few hundred columns of short numbers), low enough that a file with
    // no line ends at all costs a few megabytes rather than its whole size, twice over.
    static constexpr qsizetype max_line_length = 1 << 20;

    // Opens the file and checks its header against the reference log's header, when there is one.
    LogFile(const QString &path, const LogFile *reference);
    ~LogFile();
    Q_DISABLE_COPY_MOVE(LogFile)

    bool is_valid() const { return valid; }
    const QString &error_message() const { return error; }
    const QString &path() const { return file_path; }
    const QStringList &header() const { return header_fields; }
    quint64 malformed_count() const { return malformed; }
    // The file's size now, in bytes.
    qint64 size() const { return file.size(); }

    // Back to the first record: the first two lines are always skipped, wherever the header was.
    void rewind();
    // The next record with exactly as many fields as the header; false (and an empty record) at the end.
    bool read_record(CsvRecord &record);
    QStringList read_record();

    // The line index (from 0) of the first line read as a record; every line before it is skipped.
    int first_record_line() const { return 2; }
    // Splits one line of the log, without its line end, into a record; false for a line that is no record
    // (it has more fields than the header). A shorter line is padded to the header's width.
    bool record_from_line(QStringView line, CsvRecord &record) const;

    // The file's bytes as they are now, for readers that take it in pieces: up to `size` bytes from `offset`
    // into `data`, fewer at the end, none past it; -1 after a read error. Reading records afterwards starts
    // with a rewind.
    qint64 read_bytes(qint64 offset, char *data, qint64 size);

private:
    enum class LineRead { Line, TooLong, End };

    bool open_regular_file();
    LineRead read_line(QStringView &line);
    void skip_rest_of_long_line();
    bool fill_buffer();
    void restart_reading();

    QString error;
    QString file_path;
    QStringList header_fields;
    quint64 malformed = 0;
    bool valid = false;

    QFile file;
    QTextCodec *codec = nullptr;
    std::unique_ptr<QTextDecoder> decoder;
    QString text;          // decoded text not yet handed out
    qsizetype text_pos = 0; // start of the next line in text
    bool file_exhausted = false;
    bool inside_long_line = false; // the line last reported too long has not been read to its end
};
