#pragma once

#include "core/analysis/reading/ProcessingSetup.h"
#include "core/mapping/ParameterDictionary.h"

class LogFile;
class RecordStage;
class RunControl;

// How reading one log went: how many lines could not be read as records, and whether it was cancelled.
struct LogScanResult {
    quint64 malformed = 0;
    bool cancelled = false;
};

// Reads every record of a log into the in-order stage, on several threads for a large log. The log is cut into
// pieces of a fixed number of bytes, and a piece holds the lines that start in it. The threads take the pieces
// in turn, each reading its own from the file and making its records into rows (the work that needs no earlier
// record); the rows then go through the stage in file order, whichever thread made them, so the results are
// those of one thread reading the log from start to end, bit for bit. The log is read as far as it reached when
// the scan began.
//
// Logs in an encoding whose line ends are not plain newline bytes (UTF-16, UTF-32) are decoded on one thread;
// their rows go through the stage the same way.
class LogScanner final {
public:
    struct Options {
        int threads = 1;
        // The rows of a few pieces wait to be joined at once, some hundred bytes for every line: small pieces
        // keep them to a few MiB, and pieces of 128 KiB still read as fast as larger ones.
        qint64 piece_bytes = 128 << 10;
    };

    LogScanner(const ProcessingSetup &setup, const ParameterDictionary &dictionary, Options options);
    Q_DISABLE_COPY_MOVE(LogScanner)

    // Starts a new log in the stage. Stops early once the control is cancelled, with `cancelled` set; the
    // stage's results are then not to be used.
    LogScanResult scan(LogFile &log, RecordStage &stage, RunControl &control) const;

private:

    const ProcessingSetup &setup;
    const ParameterDictionary &dictionary;
    Options options;
};
