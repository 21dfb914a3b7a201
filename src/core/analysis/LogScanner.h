#pragma once

#include "core/analysis/LogProcessor.h"
#include "core/mapping/ParameterDictionary.h"

class LogFile;
class RunControl;

// What reading one log gave: the results of its records and how many lines could not be read as records.
struct LogScanResult {
    RunResults results;
    quint64 malformed = 0;
    bool cancelled = false;
};

// Reads every record of a log through the processing, on several threads for a large log. The log is cut into
// pieces of a fixed number of bytes, and a piece holds the lines that start in it. The threads take the pieces
// in turn, each reading its own from the file, and the pieces are joined in file order, so the trim vectors,
// knock points (a rise across a cut included), steady-state verdicts (the history before a cut included) and
// counts are those of one thread reading the log from start to end, bit for bit. The log is read as far as it
// reached when the scan began.
//
// Logs in an encoding whose line ends are not plain newline bytes (UTF-16, UTF-32) are read on one thread.
class LogScanner final {
public:
    struct Options {
        int threads = 1;
        qint64 piece_bytes = 256 << 10;
    };

    LogScanner(const ProcessingSetup &setup, const ParameterDictionary &dictionary, Options options);
    Q_DISABLE_COPY_MOVE(LogScanner)

    // Stops early once the control is cancelled, with `cancelled` set and no trim vectors.
    LogScanResult scan(LogFile &log, RunControl &control) const;

private:
    LogScanResult scan_sequentially(LogFile &log, RunControl &control) const;

    const ProcessingSetup &setup;
    const ParameterDictionary &dictionary;
    Options options;
};
