#include "core/analysis/reading/LogScanner.h"

#include "core/analysis/reading/HugePages.h"
#include "core/analysis/reading/RecordArithmetic.h"
#include "core/analysis/reading/RunControl.h"
#include "core/analysis/reading/RecordRowMaker.h"
#include "core/analysis/reading/RecordStage.h"
#include "core/analysis/reading/ThreadParts.h"
#include "core/mapping/CsvRecord.h"
#include "core/mapping/LogEncoding.h"
#include "core/mapping/LogFile.h"


#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

namespace {

constexpr int cancel_check_lines = 1024;
// A UTF-16 code unit takes at most three bytes of UTF-8 (and one of Latin-1): a line of more bytes than this
// without a line end is longer than a log line may be, whatever it decodes to. One more for a CR.
constexpr qsizetype longest_line_bytes = 3 * LogFile::max_line_length + 1;

// What reading a piece of a log gave: a row for each of its records, in record order.
struct PieceOutcome {
    qint64 bytes = 0; // of the log the piece covers
    std::vector<RecordRow> rows;
    QVector<quint64> rejections; // per filter
    quint64 malformed = 0;
};

// The bytes of a log up to where it ended when the run began, read from any thread.
class SharedLogBytes final {
public:
    SharedLogBytes(LogFile &log, qint64 end) : log(log), log_end(end) {}

    qint64 end() const { return log_end; }
    // Up to `size` bytes from `offset` into `data`; fewer at the end, and none where the file has none now.
    qint64 read(qint64 offset, char *data, qint64 size)
    {
        size = std::min(size, log_end - offset);
        if (size <= 0)
            return 0;
        // One file position serves every thread.
        const std::lock_guard<std::mutex> lock(mutex);
        return std::max<qint64>(0, log.read_bytes(offset, data, size));
    }

private:
    LogFile &log;
    const qint64 log_end;
    std::mutex mutex;
};

// A stretch of a log's bytes in memory. A thread keeps one for every piece it reads, so that its room is made
// once: fresh memory for every piece would cost a page fault for every page of the log.
class ByteWindow final {
public:
    // The bytes from `offset`, `size` of them or up to the end of what the log holds.
    void load(SharedLogBytes &log, qint64 offset, qint64 size)
    {
        bytes.resize(int(size));
        const qint64 got = log.read(offset, bytes.data(), size);
        bytes.resize(int(got));
        window_start = offset;
        reaches_log_end = got < size;
    }

    qint64 end() const { return window_start + bytes.size(); }
    bool at_log_end() const { return reaches_log_end; }
    const char *at(qint64 position) const { return bytes.constData() + (position - window_start); }
    // The position of the first newline in [from, to), or -1.
    qint64 find_newline(qint64 from, qint64 to) const
    {
        if (from >= to)
            return -1;
        const auto *found = static_cast<const char *>(std::memchr(at(from), '\n', size_t(to - from)));
        return found ? window_start + (found - bytes.constData()) : -1;
    }

private:
    QByteArray bytes;
    qint64 window_start = 0;
    bool reaches_log_end = false;
};

// Reads pieces of a log on one thread. A piece holds the lines whose first byte lies in its stretch of the log,
// so that stretches cut at any byte still hold every line once.
class PieceReader final {
public:
    PieceReader(SharedLogBytes &log_bytes, const LogFile &log, LogEncoding encoding, qint64 piece_bytes,
                const RunControl &control, const ProcessingSetup &setup, const ParameterDictionary &dictionary)
        : log_bytes(log_bytes), log(log), encoding(encoding), piece_bytes(piece_bytes), control(control),
          maker(setup, dictionary, log.layout().decimal_point)
    {
    }

    // The lines that start in [begin, end); `begin` is a line start where `at_line_start`.
    PieceOutcome read(qint64 begin, qint64 end, bool at_line_start, std::vector<RecordRow> rows)
    {
        end = std::min(end, log_bytes.end());
        PieceOutcome outcome;
        outcome.bytes = end - begin;
        outcome.rows = std::move(rows);
        // A line starts after a newline: the piece's first line starts after the first newline from the byte
        // before the piece on. Room for the last line past the piece, as long as lines usually are.
        const qint64 from = at_line_start ? begin : begin - 1;
        window.load(log_bytes, from, end - from + 4096);
        qint64 line = begin;
        if (!at_line_start) {
            const qint64 newline = window.find_newline(from, std::min(end - 1, window.end()));
            line = newline < 0 ? end : newline + 1;
        }
        int lines = 0;
        while (line < end) {
            if (++lines == cancel_check_lines) {
                lines = 0;
                if (control.is_cancelled())
                    break;
            }
            const qint64 newline = window.find_newline(line, window.end());
            if (newline >= 0) {
                read_line(window.at(line), window.at(newline + 1), outcome);
                line = newline + 1;
            } else if (window.end() - line > longest_line_bytes) {
                ++outcome.malformed;
                line = after_next_newline(window.end());
            } else if (window.at_log_end()) {
                if (line < window.end())
                    read_line(window.at(line), window.at(window.end()), outcome);
                break;
            } else {
                window.load(log_bytes, line, window.end() - line + piece_bytes);
            }
        }
        outcome.rejections = maker.take_rejections();
        return outcome;
    }

private:
    // Where the line that goes on at `position` ends, after its newline; the end of the log when it has none.
    qint64 after_next_newline(qint64 position)
    {
        for (;;) {
            window.load(log_bytes, position, piece_bytes);
            const qint64 newline = window.find_newline(position, window.end());
            if (newline >= 0)
                return newline + 1;
            if (window.at_log_end())
                return log_bytes.end();
            position = window.end();
        }
    }

    // The line from `begin` up to `end` (which takes its newline, if any) through the processor.
    void read_line(const char *begin, const char *end, PieceOutcome &outcome)
    {
        const LogFile::LineKind kind = kind_of_line(begin, end);
        if (kind == LogFile::LineKind::Record) {
            outcome.rows.emplace_back();
            maker.make_row(record, outcome.rows.back());
        } else if (kind == LogFile::LineKind::Malformed) {
            ++outcome.malformed;
        }
    }

    LogFile::LineKind kind_of_line(const char *begin, const char *end)
    {
        // Most lines are ASCII and split straight from their bytes; the line end goes as the decoder ends it.
        const char *line_end = end;
        if (line_end > begin && line_end[-1] == '\n')
            --line_end;
        if (line_end > begin && line_end[-1] == '\r')
            --line_end;
        if (line_end - begin <= LogFile::max_line_length) {
            const QLatin1String bytes(begin, int(line_end - begin));
            LogFile::LineKind kind = LogFile::LineKind::Malformed;
            if (log.record_from_ascii_line(bytes, record, kind))
                return kind;
        }
        return to_text(begin, end) ? log.record_from_line(text, record) : LogFile::LineKind::Malformed;
    }

    // The line from `begin` up to `end` (which takes its newline, if any) as the sequential reader decodes it,
    // without the line end; false when it is too long to be a record.
    bool to_text(const char *begin, const char *end)
    {
        const qsizetype size = end - begin;
        unsigned char high_bits = 0;
        text.resize(int(size));
        QChar *out = text.data();
        for (qsizetype i = 0; i < size; ++i) {
            const unsigned char c = static_cast<unsigned char>(begin[i]);
            high_bits |= c;
            out[i] = QChar(c);
        }
        if ((high_bits & 0x80) && !encoding.is_latin1()) {
            // Decoded with the line end, so that a broken sequence right before it ends as the stream decoder
            // ends it; a byte-order mark inside the file stays a character, as it does in the stream.
            text = encoding.decode_line(begin, size);
        }
        qsizetype length = text.size();
        if (length > 0 && text.at(length - 1) == QLatin1Char('\n'))
            --length;
        if (length > 0 && text.at(length - 1) == QLatin1Char('\r'))
            --length;
        text.truncate(int(length));
        return length <= LogFile::max_line_length;
    }

    SharedLogBytes &log_bytes;
    const LogFile &log;
    const LogEncoding encoding;
    const qint64 piece_bytes;
    const RunControl &control;
    ByteWindow window;
    QString text;
    CsvRecord record;
    RecordRowMaker maker;
};

// Takes the pieces of one log in record order through the in-order stage.
class PieceJoiner final {
public:
    // `log_bytes` is about what the pieces will hold, to make room for the log's vectors at once.
    PieceJoiner(RunControl &control, RecordStage &stage, qint64 log_bytes)
        : control(control), stage(stage), log_bytes(log_bytes)
    {
        stage.start_log();
    }

    void join(const PieceOutcome &piece)
    {
        bytes_joined += piece.bytes;
        records_joined += piece.rows.size();
        malformed += piece.malformed;
        control.add_records_read(piece.rows.size());
        make_room(int(piece.rows.size()));
        for (const RecordRow &row : piece.rows)
            stage.take_row(row);
        stage.add_rejections(piece.rejections);
    }

    // `malformed_lines` where the log counted them itself.
    LogScanResult take(bool cancelled, std::optional<quint64> malformed_lines = std::nullopt)
    {
        return LogScanResult{malformed_lines.value_or(malformed), cancelled};
    }

private:
    // Room for the vectors of `more` records. When the list must grow, it grows at once to a vector for every
    // record the whole log will hold at the records per byte so far, with a tenth to spare: a record makes one
    // vector at most, and room never filled costs no memory. Growing step by step would copy the list over and
    // over, each time into fresh memory, holding the reading up for longer each time.
    void make_room(int more)
    {
        const double records_per_byte = double(records_joined) / double(std::max<qint64>(1, bytes_joined));
        const double records_before = double(records_joined) - more;
        stage.reserve_vectors(more, records_per_byte * double(log_bytes) * 1.1 - records_before);
    }

    RunControl &control;
    RecordStage &stage;
    const qint64 log_bytes;
    qint64 bytes_joined = 0;
    quint64 records_joined = 0; // of the pieces joined, the one being joined included
    quint64 malformed = 0;
};

// Hands the pieces of a log out to the threads that read them, and joins their outcomes in file order,
// whichever thread read them. A thread reads at most a few pieces ahead of the joining, so that few outcomes
// wait to be joined.
class PieceSchedule final {
public:
    PieceSchedule(quint64 pieces, quint64 most_ahead, PieceJoiner &joiner)
        : pieces(pieces), most_ahead(most_ahead), joiner(joiner)
    {
    }
    Q_DISABLE_COPY_MOVE(PieceSchedule)

    // The next piece to read, once the joining leaves room for it; none when every piece is out or the run is
    // cancelled.
    std::optional<quint64> take(const RunControl &control)
    {
        std::unique_lock<std::mutex> lock(mutex);
        room.wait(lock, [&] {
            return control.is_cancelled() || next_out >= pieces || next_out < next_joined + most_ahead;
        });
        if (control.is_cancelled() || next_out >= pieces)
            return std::nullopt;
        return next_out++;
    }

    // Room for the rows of a piece that an earlier piece left, so that rows are not made in fresh memory
    // for every piece; an empty list where none is left.
    std::vector<RecordRow> spare_rows()
    {
        const std::lock_guard<std::mutex> lock(mutex);
        if (spares.empty())
            return {};
        std::vector<RecordRow> rows = std::move(spares.back());
        spares.pop_back();
        return rows;
    }

    void hand_in(quint64 piece, PieceOutcome outcome)
    {
        const std::lock_guard<std::mutex> lock(mutex);
        waiting.emplace(piece, std::move(outcome));
        for (auto next = waiting.find(next_joined); next != waiting.end(); next = waiting.find(next_joined)) {
            joiner.join(next->second);
            next->second.rows.clear();
            spares.push_back(std::move(next->second.rows));
            waiting.erase(next);
            ++next_joined;
        }
        room.notify_all();
    }

private:
    const quint64 pieces;
    const quint64 most_ahead;
    PieceJoiner &joiner;
    std::mutex mutex;
    std::condition_variable room;
    quint64 next_out = 0;
    quint64 next_joined = 0;
    std::map<quint64, PieceOutcome> waiting; // read, and not yet joined
    std::vector<std::vector<RecordRow>> spares;
};

// The byte offset of the first record line; -1 when the file ends before it.
qint64 first_record_offset(LogFile &log, int skipped_lines)
{
    // The lines before the records are few and short.
    constexpr int block_bytes = 1 << 14;
    QByteArray block(block_bytes, Qt::Uninitialized);
    qint64 offset = 0;
    while (skipped_lines > 0) {
        const int got = int(qMax<qint64>(0, log.read_bytes(offset, block.data(), block_bytes)));
        if (got == 0)
            return -1;
        const QByteArray read = QByteArray::fromRawData(block.constData(), got);
        int from = 0;
        for (; skipped_lines > 0; --skipped_lines) {
            const int newline = read.indexOf('\n', from);
            if (newline < 0)
                break;
            from = newline + 1;
        }
        offset += skipped_lines > 0 ? got : from;
    }
    return offset;
}

// Reads a log through its decoder, as one stream: its records become rows in batches that are joined as pieces
// are.
LogScanResult scan_decoded(LogFile &log, PieceJoiner &joiner, RunControl &control, const ProcessingSetup &setup,
                           const ParameterDictionary &dictionary)
{
    RecordRowMaker maker(setup, dictionary, log.layout().decimal_point);
    log.rewind();
    CsvRecord record;
    PieceOutcome batch;
    bool cancelled = false;
    const auto join_batch = [&] {
        batch.rejections = maker.take_rejections();
        joiner.join(batch);
        batch.rows.clear();
    };
    while (log.read_record(record)) {
        batch.rows.emplace_back();
        maker.make_row(record, batch.rows.back());
        if (batch.rows.size() == cancel_check_lines) {
            join_batch();
            if ((cancelled = control.is_cancelled()))
                break;
        }
    }
    join_batch();
    return joiner.take(cancelled, log.malformed_count());
}

} // namespace

LogScanner::LogScanner(const ProcessingSetup &setup, const ParameterDictionary &dictionary, Options options)
    : setup(setup)
    , dictionary(dictionary)
    , options(options)
{
}

LogScanResult LogScanner::scan(LogFile &log, RecordStage &stage, RunControl &control) const
{
    QByteArray start(4, Qt::Uninitialized);
    start.resize(int(qMax<qint64>(0, log.read_bytes(0, start.data(), start.size()))));
    const LogEncoding encoding = LogEncoding::from_start(start);
    // The log as it is when the run begins: every thread sees it end at the same byte.
    SharedLogBytes log_bytes(log, log.size());
    PieceJoiner joiner(control, stage, log_bytes.end());
    if (!encoding.cuts_at_newline_bytes())
        return scan_decoded(log, joiner, control, setup, dictionary);

    const qint64 first_record = first_record_offset(log, log.layout().first_record_line);
    if (first_record < 0)
        return joiner.take(false);
    control.add_bytes_read(first_record);

    const qint64 piece_bytes = options.piece_bytes;
    const quint64 pieces = quint64(std::max<qint64>(0, log_bytes.end() - first_record) + piece_bytes - 1)
        / quint64(piece_bytes);
    const int threads = std::max(1, options.threads);
    PieceSchedule schedule(pieces, 2 * quint64(threads), joiner);
    const auto read_pieces = [&] {
        PieceReader reader(log_bytes, log, encoding, piece_bytes, control, setup, dictionary);
        while (const std::optional<quint64> piece = schedule.take(control)) {
            const qint64 begin = first_record + qint64(*piece) * piece_bytes;
            PieceOutcome outcome = reader.read(begin, begin + piece_bytes, *piece == 0, schedule.spare_rows());
            control.add_bytes_read(outcome.bytes);
            schedule.hand_in(*piece, std::move(outcome));
        }
    };
    // This thread reads too; it reads alone where the system refuses more threads.
    run_thread_parts(threads, [&](int) { read_pieces(); });
    return joiner.take(control.is_cancelled());
}

