#pragma once

#include "cli/CommandLineOptions.h"

#include <QTextStream>

// Runs the analysis of the window without it: loads the logs as "Add..." does, maps and filters as the main
// window would, runs the same processing and prints the trim table, its cells, the knock points or a
// rewritten VE table. The analysis log goes to `err`, the results to `out`.
class CommandLineAnalysis final {
public:
    enum ExitStatus { Done = 0, CouldNotRun = 1, UsageError = 2 };

    CommandLineAnalysis(QTextStream &out, QTextStream &err) : out(out), err(err) {}
    Q_DISABLE_COPY_MOVE(CommandLineAnalysis)

    int run(const CommandLineOptions &options);

private:
    QTextStream &out;
    QTextStream &err;
};
