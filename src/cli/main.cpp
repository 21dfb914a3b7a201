/*
 * Entry point of korvane-cli: unusable arguments end in a message on the error stream and the
 * usage exit code, and usable ones go to CommandLineAnalysis, whose return value becomes the exit
 * code.
 */
#include "cli/CommandLineAnalysis.h"
#include "cli/CommandLineOptions.h"
#include "core/common/ApplicationIdentity.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char *argv[])
{
    // Must exist before arguments() is asked for below.
    QCoreApplication application(argc, argv);
    ApplicationIdentity::name_application();
    QTextStream out(stdout);
    QTextStream err(stderr);
    // Qt 6 streams write UTF-8 unless told otherwise.
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    out.setCodec("UTF-8");
    err.setCodec("UTF-8");
#endif

    const ParsedCommandLine parsed = parse_command_line(QCoreApplication::arguments().mid(1));
    if (!parsed.error.isEmpty()) {
        err << "korvane-cli: " << parsed.error << "\n" << "Try 'korvane-cli --help'.\n";
        return CommandLineAnalysis::UsageError;
    }
    CommandLineAnalysis analysis(out, err);
    return analysis.run(parsed.options);
}
