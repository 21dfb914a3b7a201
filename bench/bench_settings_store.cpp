// Times opening Korvane with a 10 MB settings store that holds a few keys Korvane uses (a user layout, a tuning
// value) among junk: many short keys in one store, a few thousand long values in the other; beside them, a store
// of those few keys alone, which the others should come close to. Measured: the
// main window built and shown (headless), and korvane-cli run over a sample log; each with the peak memory it
// added, and its CPU time beside the wall clock (on a shared machine the wall clock counts the others, and
// every write of the store waits for the disk). Runs with settings stores of its own, in a temporary folder.
#include "ProcessMeasures.h"
#include "cli/CommandLineAnalysis.h"
#include "core/tuning/SettingsStore.h"
#include "gui/main/MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdlib>

namespace {

constexpr int store_bytes = 10 * 1024 * 1024;

QByteArray used_keys()
{
    return "[General]\n"
           "N_USER_PRESETS=1\n"
           "USER_PRESET0_NAME=Mine\n"
           "USER_PRESET0_MAP=\"10,20,30,40,60,80,100\"\n"
           "USER_PRESET0_RPM=\"800,1500,2500,3500,4500,5500\"\n"
           "USER_PRESET0_FLIPPED=false\n"
           "TUNE_DISTANCE_RPM=6875\n";
}

// Junk lines until the store holds store_bytes: `line(n)` gives the n-th.
template <typename Line>
QByteArray store_text(const Line &line)
{
    QByteArray text = used_keys();
    for (int n = 0; text.size() < store_bytes; ++n)
        text += line(n) + '\n';
    return text;
}

void write_store(const QString &folder, const QByteArray &text)
{
    const QString path = folder + QStringLiteral("/korvane.org/KORVANE_B.conf");
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        qFatal("cannot write %s", qPrintable(path));
}

// Fast means nothing if the user's layout was not read or the junk did not survive the writes.
void check_store_kept(const QString &folder, const QByteArray &text)
{
    if (SettingsStore::open()->value(QStringLiteral("USER_PRESET0_NAME")).toString() != QLatin1String("Mine"))
        qFatal("the user layout was not read");
    QFile file(folder + QStringLiteral("/korvane.org/KORVANE_B.conf"));
    if (!file.open(QIODevice::ReadOnly) || !file.readAll().contains(text.mid(used_keys().size())))
        qFatal("the other keys were not kept");
}

struct Measure {
    double seconds = 0;     // wall clock
    double cpu_seconds = 0; // what a busy machine does not inflate
    double added_mib = 0;
};

template <typename Work>
Measure measure(const Work &work)
{
    reset_peak_memory();
    const double before = peak_memory_mib();
    const double cpu_before = cpu_seconds();
    QElapsedTimer timer;
    timer.start();
    work();
    Measure measure;
    measure.seconds = timer.nsecsElapsed() / 1e9;
    measure.cpu_seconds = cpu_seconds() - cpu_before;
    measure.added_mib = peak_memory_mib() - before;
    return measure;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dir;
    SettingsStore::place_in(dir.path());
    QApplication app(argc, argv);
    QTextStream out(stdout);
    const QString log = QStringLiteral(KORVANE_EXAMPLES_DIR "/drive1.csv");

    const QVector<QPair<QString, QByteArray>> stores{
        {QStringLiteral("only Korvane's"), used_keys()},
        {QStringLiteral("many short keys"),
         store_text([](int n) { return "JUNK_" + QByteArray::number(n) + "=value number " + QByteArray::number(n); })},
        {QStringLiteral("long values"),
         store_text([](int n) { return "JUNK_" + QByteArray::number(n) + '=' + QByteArray(2000 + n % 3000, 'y'); })},
    };
    out << "Opening with a settings store of 10 MB or of the keys Korvane uses alone (peak memory added, over the "
           "program's own):\n";
    for (const auto &store : stores) {
        write_store(dir.path(), store.second);
        const Measure window = measure([] {
            MainWindow main;
            main.show();
            QApplication::processEvents();
        });
        write_store(dir.path(), store.second);
        QString cli_out;
        QString cli_err;
        const Measure cli = measure([&] {
            QTextStream cli_out_stream(&cli_out);
            QTextStream cli_err_stream(&cli_err);
            CommandLineOptions options;
            options.log_paths = QStringList{log};
            if (CommandLineAnalysis(cli_out_stream, cli_err_stream).run(options) != CommandLineAnalysis::Done)
                qFatal("korvane-cli failed: %s", qPrintable(cli_err));
        });
        const auto shown = [](const Measure &measure) {
            return QStringLiteral("%1 s (CPU %2 s), %3 MiB")
                .arg(measure.seconds, 0, 'f', 3)
                .arg(measure.cpu_seconds, 0, 'f', 3)
                .arg(measure.added_mib, 0, 'f', 0);
        };
        check_store_kept(dir.path(), store.second);
        out << "  " << store.first.leftJustified(16) << ": main window " << shown(window) << "; korvane-cli "
            << shown(cli) << '\n';
        out.flush();
    }
    return EXIT_SUCCESS;
}
