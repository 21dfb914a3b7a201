/*
 * Runs the program as a child process with a changed copy of the test's environment, and turns its
 * end into a status and two texts.
 */
#include "support/CliRunner.h"

#include <QProcess>

CliRunner::Result CliRunner::run(const QStringList &arguments) const
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config_folder);
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    // A hang fails the one test that met it; the others still run.
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return {-1, {}, QStringLiteral("did not finish within two minutes")};
    }
    // An exit code means nothing after a crash, so -1 stands in for it.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}
