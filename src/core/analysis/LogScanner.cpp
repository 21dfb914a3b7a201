#include "core/analysis/LogScanner.h"

#include "core/analysis/HugePages.h"
#include "core/analysis/RecordArithmetic.h"
#include "core/analysis/RunControl.h"
#include "core/mapping/CsvRecord.h"
#include "core/mapping/LogFile.h"

#include <QTextCodec>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

namespace {

constexpr int cancel_check_lines = 1024;
// A UTF-16 code unit takes at most three bytes of UTF-8 (and one of Latin-1): a line of more bytes than this
// without a line end is longer than a log line may be, whatever it decodes to. One more for a CR.
constexpr qsizetype longest_line_bytes = 3 * LogFile::max_line_length + 1;

// Encodings in which every byte below 0x80 is that ASCII character and a newline byte always ends a line, so
// a log can be cut at newline bytes and ASCII lines need no decoding.
bool cuts_at_newline_bytes(const QTextCodec *codec)
{
    const int mib = codec->mibEnum();
    return mib == 106 /* UTF-8 */ || mib == 4 /* ISO-8859-1 */;
}

struct PieceOutcome {
    QByteArray bytes; // the piece's buffer, handed back for a later piece
    RunResults results;
    KnockEdge edge;
    SteadyStateEdge steady_state;
    quint64 malformed = 0;
    quint64 records = 0;
};

// One piece of a log: whole lines, the last one without a line end only at the end of the file.
class PieceReader final {
public:
    PieceReader(const LogFile &log, QTextCodec *codec) : log(log), codec(codec) {}

    PieceOutcome read(const QByteArray &bytes, LogProcessor &processor, const RunControl &control)
    {
        PieceOutcome outcome;
        processor.start_piece();
        const char *p = bytes.constData();
        const char *const end = p + bytes.size();
        int lines = 0;
        while (p < end) {
            if (++lines == cancel_check_lines) {
                lines = 0;
                if (control.is_cancelled())
                    break;
            }
            const char *newline = static_cast<const char *>(std::memchr(p, '\n', size_t(end - p)));
            const char *const next = newline ? newline + 1 : end;
            const LogFile::LineKind kind = read_line(p, next);
            if (kind == LogFile::LineKind::Record) {
                processor.process_record(record);
                ++outcome.records;
            } else if (kind == LogFile::LineKind::Malformed) {
                ++outcome.malformed;
            }
            p = next;
        }
        outcome.results = processor.take_results();
        outcome.edge = processor.knock_edge();
        outcome.steady_state = processor.steady_state_edge();
        return outcome;
    }

private:
    // The line from `begin` up to `end` (which takes its newline, if any) into the record.
    LogFile::LineKind read_line(const char *begin, const char *end)
    {
        // Most lines are ASCII and split straight from their bytes; the line end goes as the decoder ends it.
        const char *line_end = end;
        if (line_end > begin && line_end[-1] == '\n')
            --line_end;
        if (line_end > begin && line_end[-1] == '\r')
            --line_end;
        if (line_end - begin <= LogFile::max_line_length) {
            const QLatin1String bytes(begin, int(line_end - begin));
            if (const std::optional<LogFile::LineKind> kind = log.record_from_ascii_line(bytes, record))
                return *kind;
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
        if ((high_bits & 0x80) && codec->mibEnum() != 4) {
            // Decoded with the line end, so that a broken sequence right before it ends as the stream decoder
            // ends it; a byte-order mark inside the file stays a character, as it does in the stream.
            QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
            text = codec->toUnicode(begin, int(size), &state);
        }
        qsizetype length = text.size();
        if (length > 0 && text.at(length - 1) == QLatin1Char('\n'))
            --length;
        if (length > 0 && text.at(length - 1) == QLatin1Char('\r'))
            --length;
        text.truncate(int(length));
        return length <= LogFile::max_line_length;
    }

    const LogFile &log;
    QTextCodec *const codec;
    QString text;
    CsvRecord record;
};

// Buffers for the pieces, reused once a piece is read: a fresh buffer for every piece would cost a page fault
// for every page of the log.
class PieceBuffers final {
public:
    explicit PieceBuffers(qint64 piece_bytes) : piece_bytes(piece_bytes) {}

    QByteArray take()
    {
        if (spare.empty()) {
            QByteArray buffer;
            // Room for the start of a line cut by the piece before, as long as lines usually are.
            buffer.reserve(int(piece_bytes) + 4096);
            return buffer;
        }
        QByteArray buffer = std::move(spare.back());
        spare.pop_back();
        buffer.resize(0);
        return buffer;
    }
    void give_back(QByteArray buffer) { spare.push_back(std::move(buffer)); }

private:
    const qint64 piece_bytes;
    std::vector<QByteArray> spare;
};

// Reads pieces on a fixed set of threads and hands their outcomes back in the order the pieces came in:
// starting a thread for every piece would cost a tenth of the time its reading takes.
class PieceWorkers final {
public:
    using Work = std::function<PieceOutcome(QByteArray)>;

    // Starts up to `threads` threads; none where the system refuses them all (see `is_running`).
    PieceWorkers(int threads, Work work) : work(std::move(work))
    {
        try {
            for (int i = 0; i < threads; ++i)
                workers.emplace_back([this] { serve(); });
        } catch (const std::system_error &) {
        }
    }
    ~PieceWorkers()
    {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
        }
        piece_ready.notify_all();
        for (std::thread &worker : workers)
            worker.join();
    }
    Q_DISABLE_COPY_MOVE(PieceWorkers)

    bool is_running() const { return !workers.empty(); }
    // Pieces given and not yet taken back.
    quint64 pending() const { return given - taken; }

    void give(QByteArray piece)
    {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            waiting.push_back({given, std::move(piece)});
        }
        ++given;
        piece_ready.notify_one();
    }
    // The outcome of the oldest piece not yet taken back, once it is read.
    PieceOutcome take()
    {
        std::unique_lock<std::mutex> lock(mutex);
        outcome_ready.wait(lock, [this] { return outcomes.count(taken) != 0; });
        const auto found = outcomes.find(taken);
        PieceOutcome outcome = std::move(found->second);
        outcomes.erase(found);
        ++taken;
        return outcome;
    }

private:
    void serve()
    {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            piece_ready.wait(lock, [this] { return stopping || !waiting.empty(); });
            if (waiting.empty())
                return;
            auto [number, piece] = std::move(waiting.front());
            waiting.pop_front();
            lock.unlock();
            PieceOutcome outcome = work(std::move(piece));
            lock.lock();
            outcomes.emplace(number, std::move(outcome));
            outcome_ready.notify_one();
        }
    }

    const Work work;
    std::mutex mutex;
    std::condition_variable piece_ready;
    std::condition_variable outcome_ready;
    std::deque<std::pair<quint64, QByteArray>> waiting;
    std::map<quint64, PieceOutcome> outcomes;
    bool stopping = false;
    quint64 given = 0; // changed by the reading thread alone, like `taken`
    quint64 taken = 0;
    std::vector<std::thread> workers;
};

// Joins the pieces of one log in file order.
class PieceJoiner final {
public:
    // Counts per filter as a single processor would keep them, even for a log without records.
    // `log_bytes` is about what the pieces will hold, to make room for the log's vectors at once.
    PieceJoiner(RunControl &control, const ProcessingSetup &setup, qint64 log_bytes)
        : control(control)
        , log_bytes(log_bytes)
        , steady_state(setup.steady_state, setup.tune)
        , from_retard(setup.options.knock_from_retard)
    {
        result.results.rejected_by_filter.resize(setup.filters.size());
    }

    void join(const PieceOutcome &piece)
    {
        bytes_joined += piece.bytes.size();
        const quint64 records_before = records_joined;
        records_joined += piece.records;
        result.malformed += piece.malformed;
        control.add_records_read(piece.records);
        RunResults &total = result.results;
        total.records_accepted += piece.results.records_accepted;
        total.records_rejected += piece.results.records_rejected;
        total.records_unsteady += piece.results.records_unsteady;
        settle_steady_state(piece.steady_state, records_before, total);
        make_room(piece.results.trim_vectors.size());
        total.trim_vectors += piece.results.trim_vectors;
        total.trim_check.merge(piece.results.trim_check);
        add_rejections(total.rejected_by_filter, piece.results.rejected_by_filter);
        if (piece.edge.seen && from_retard) {
            const KnockEdge &edge = piece.edge;
            if (const auto point = knock_from_retard(edge.first_retard, last_retard, edge.first_rpm, edge.first_map))
                total.knock_points.append(*point);
            last_retard = edge.last_retard;
        } else if (piece.edge.seen) {
            // The piece's first record, judged against the last record before it.
            const quint32 counter = piece.edge.first_count;
            if (counter > knock_count) {
                KnockPoint point;
                point.rpm = piece.edge.first_rpm;
                point.map = piece.edge.first_map;
                point.count = knock_rise(counter, knock_count);
                total.knock_points.append(point);
            }
            knock_count = piece.edge.last_count;
        }
        total.knock_points += piece.results.knock_points;
    }

    void add_malformed_line() { ++result.malformed; }
    LogScanResult take(bool cancelled)
    {
        result.cancelled = cancelled;
        if (cancelled)
            result.results.trim_vectors = QVector<TrimVector>(); // a cancelled run keeps nothing
        return std::move(result);
    }

private:
    // Room for more vectors. When the list must grow, it grows at once to a vector for every record the whole
    // log will hold at the records per byte so far, with a tenth to spare: a record makes one vector at most,
    // and room never filled costs no memory. Growing step by step would copy the list over and over, each time
    // into fresh memory, holding the reading up for longer each time.
    void make_room(int more)
    {
        QVector<TrimVector> &joined = result.results.trim_vectors;
        const double needed = double(joined.size()) + more;
        if (needed <= joined.capacity())
            return;
        constexpr double most_vectors = double(std::numeric_limits<int>::max() / int(sizeof(TrimVector)) / 2);
        const double records_per_byte = double(records_joined) / double(std::max<qint64>(1, bytes_joined));
        const double expected = records_per_byte * double(log_bytes) * 1.1;
        // A log that grew while it is read may hold more: then the list at least grows by half.
        const double room = std::max({expected, needed, 1.5 * joined.capacity()});
        joined.reserve(int(std::min(room, most_vectors)));
        advise_huge_pages(joined.data(), size_t(joined.capacity()) * sizeof(TrimVector));
    }

    // The piece's first records, judged after the history the pieces before it left; they come before every
    // record the piece judged itself.
    void settle_steady_state(const SteadyStateEdge &edge, quint64 records_before, RunResults &total)
    {
        const double offset = steady_state.counts_records() ? double(records_before) : 0;
        for (const UnsettledRecord &record : edge.unsettled) {
            SteadyStateReading reading = record.reading;
            reading.time += offset;
            const bool steady = steady_state.is_steady(history, reading);
            if (!record.passed_filters)
                continue;
            if (steady) {
                ++total.records_accepted;
                if (record.has_vector) {
                    make_room(1);
                    total.trim_vectors.append(record.vector);
                    total.trim_check.add(record.logged_trim);
                }
            } else {
                ++total.records_rejected;
                ++total.records_unsteady;
            }
        }
        if (edge.settled)
            history = edge.history.shifted(offset);
    }

    RunControl &control;
    const qint64 log_bytes;
    qint64 bytes_joined = 0;
    const SteadyStateRule steady_state;
    LogScanResult result;
    quint32 knock_count = knock_baseline;
    const bool from_retard;
    float last_retard = knock_retard_baseline();
    SteadyStateHistory history;
    quint64 records_joined = 0; // of the pieces joined, the one being joined included
};

// The byte offset of the first record line; -1 when the file ends before it.
qint64 first_record_offset(LogFile &log, int skipped_lines, qint64 piece_bytes)
{
    qint64 offset = 0;
    while (skipped_lines > 0) {
        QByteArray block(int(piece_bytes), Qt::Uninitialized);
        block.resize(int(qMax<qint64>(0, log.read_bytes(offset, block.data(), piece_bytes))));
        if (block.isEmpty())
            return -1;
        int from = 0;
        for (; skipped_lines > 0; --skipped_lines) {
            const int newline = block.indexOf('\n', from);
            if (newline < 0)
                break;
            from = newline + 1;
        }
        offset += skipped_lines > 0 ? block.size() : from;
    }
    return offset;
}

} // namespace

LogScanner::LogScanner(const ProcessingSetup &setup, const ParameterDictionary &dictionary, Options options)
    : setup(setup)
    , dictionary(dictionary)
    , options(options)
{
}

LogScanResult LogScanner::scan(LogFile &log, RunControl &control) const
{
    QByteArray start(4, Qt::Uninitialized);
    start.resize(int(qMax<qint64>(0, log.read_bytes(0, start.data(), start.size()))));
    QTextCodec *const codec = QTextCodec::codecForUtfText(start, QTextCodec::codecForLocale());
    if (!cuts_at_newline_bytes(codec))
        return scan_sequentially(log, control);

    PieceJoiner joiner(control, setup, log.size());
    qint64 offset = first_record_offset(log, log.layout().first_record_line, options.piece_bytes);
    if (offset < 0)
        return joiner.take(false);
    control.add_bytes_read(offset);

    const auto read_piece = [this, &log, codec, &control](QByteArray bytes) {
        LogProcessor processor(setup, dictionary, log.layout().decimal_point);
        PieceOutcome outcome = PieceReader(log, codec).read(bytes, processor, control);
        outcome.bytes = std::move(bytes);
        return outcome;
    };
    PieceBuffers buffers(options.piece_bytes);
    const auto join = [&](PieceOutcome outcome) {
        joiner.join(outcome);
        buffers.give_back(std::move(outcome.bytes));
    };
    // Enough pieces waiting that no thread stands idle while this one joins and reads.
    const quint64 most_pending = 2 * quint64(std::max(1, options.threads));
    std::optional<PieceWorkers> workers;
    if (options.threads > 1)
        workers.emplace(options.threads, read_piece);
    const auto submit = [&](QByteArray piece) {
        if (!workers || !workers->is_running()) {
            join(read_piece(std::move(piece)));
            return;
        }
        if (workers->pending() >= most_pending)
            join(workers->take());
        workers->give(std::move(piece));
    };

    // Each block is read behind the start of a line that the block before it cut, and the piece handed on
    // ends at the block's last line end.
    QByteArray piece = buffers.take();
    bool skipping_long_line = false;
    while (!control.is_cancelled()) {
        const int kept = piece.size();
        piece.resize(kept + int(options.piece_bytes));
        const qint64 got = log.read_bytes(offset, piece.data() + kept, options.piece_bytes);
        piece.resize(kept + int(got));
        if (got <= 0)
            break;
        offset += got;
        control.add_bytes_read(got);
        if (skipping_long_line) {
            const int newline = piece.indexOf('\n');
            if (newline < 0) {
                piece.clear();
                continue;
            }
            piece.remove(0, newline + 1);
            skipping_long_line = false;
        }
        const int last_newline = piece.lastIndexOf('\n');
        if (last_newline < 0) {
            if (piece.size() > longest_line_bytes) {
                joiner.add_malformed_line();
                piece.clear();
                skipping_long_line = true;
            }
            continue;
        }
        QByteArray next_piece = buffers.take();
        next_piece.append(piece.constData() + last_newline + 1, piece.size() - last_newline - 1);
        piece.truncate(last_newline + 1);
        submit(std::move(piece));
        piece = std::move(next_piece);
    }
    if (!control.is_cancelled() && !piece.isEmpty() && !skipping_long_line)
        submit(std::move(piece));
    while (workers && workers->pending() > 0)
        join(workers->take());
    return joiner.take(control.is_cancelled());
}

LogScanResult LogScanner::scan_sequentially(LogFile &log, RunControl &control) const
{
    LogProcessor processor(setup, dictionary, log.layout().decimal_point);
    processor.start_log();
    log.rewind();
    CsvRecord record;
    quint64 records = 0;
    bool cancelled = false;
    while (log.read_record(record)) {
        processor.process_record(record);
        if (++records == cancel_check_lines) {
            control.add_records_read(records);
            records = 0;
            if ((cancelled = control.is_cancelled()))
                break;
        }
    }
    control.add_records_read(records);
    LogScanResult result;
    result.results = processor.take_results();
    result.malformed = log.malformed_count();
    result.cancelled = cancelled;
    return result;
}
