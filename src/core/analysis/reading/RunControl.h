#pragma once

#include <QtGlobal>

#include <atomic>

// What a run shares with whoever watches it from another thread: how far it has read, and the request to stop.
// Every member may be used from any thread at any time.
class RunControl final {
public:
    RunControl() = default;
    Q_DISABLE_COPY_MOVE(RunControl)

    void cancel() { cancelled.store(true, std::memory_order_relaxed); }
    bool is_cancelled() const { return cancelled.load(std::memory_order_relaxed); }

    void add_total_bytes(qint64 bytes) { total.fetch_add(bytes, std::memory_order_relaxed); }
    void add_bytes_read(qint64 bytes) { bytes_done.fetch_add(bytes, std::memory_order_relaxed); }
    void add_records_read(quint64 records) { records_done.fetch_add(records, std::memory_order_relaxed); }

    // The size of every log of the run, as it was when the run began.
    qint64 total_bytes() const { return total.load(std::memory_order_relaxed); }
    qint64 bytes_read() const { return bytes_done.load(std::memory_order_relaxed); }
    quint64 records_read() const { return records_done.load(std::memory_order_relaxed); }

private:
    std::atomic<bool> cancelled{false};
    std::atomic<qint64> total{0};
    std::atomic<qint64> bytes_done{0};
    std::atomic<quint64> records_done{0};
};
