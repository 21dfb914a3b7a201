// korvane-cli as a user runs it over one large generated log: the whole process timed from start to exit, its
// records per second and peak memory, next to `wc -l` reading the same file, the floor of any program that
// reads it, and to a pandas script of the same analysis on the same log (reference_analysis.py), whose table
// must come out the same: Geometric, and strict cells for comparison. The script knows the automatic filters
// only, so the runs compared with it leave the steady-state rule out. The programs run side by side, one after
// the other in every pass, and a goal compares two programs by the median of their ratios within a pass: on a
// shared machine whose speed changes from moment to moment, the best run of a short program and that of a
// longer one are seldom made at the same speed. Each goal is printed as met or not.

#include "LogGenerator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <optional>
#include <vector>

extern char **environ;

namespace {

constexpr qint64 record_count = 1000000;
constexpr int passes = 5;

// One run of a program as the kernel accounted for it.
struct ProcessRun {
    bool started = false;
    int exit_code = -1;
    double wall_seconds = 0;
    double cpu_seconds = 0; // user and system
    double peak_mib = 0;    // largest resident set
};

double seconds(const timeval &time)
{
    return time.tv_sec + time.tv_usec / 1e6;
}

// Runs a program to its end, its standard output and error going to files.
ProcessRun run_measured(const QStringList &command, const QString &out_path, const QString &err_path)
{
    std::vector<QByteArray> arguments;
    for (const QString &argument : command)
        arguments.push_back(QFile::encodeName(argument));
    std::vector<char *> argv;
    for (QByteArray &argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    const QByteArray out_name = QFile::encodeName(out_path);
    const QByteArray err_name = QFile::encodeName(err_path);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out_name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err_name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

    ProcessRun run;
    QElapsedTimer timer;
    timer.start();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv.front(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return run;
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child)
        return run;
    run.wall_seconds = timer.nsecsElapsed() / 1e9;
    run.started = true;
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.cpu_seconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    run.peak_mib = usage.ru_maxrss / 1024.0; // kilobytes on Linux
    return run;
}

// A program to measure, by the name the results give it.
struct Program {
    QString name;
    QStringList command;
};

QString read_text(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The runs of one program, one a pass: the fastest, the largest peak memory any of them reached, the time of
// each, and what the last one printed.
struct Measurement {
    ProcessRun best;
    double peak_mib = 0;
    std::vector<double> wall_seconds; // by pass
    QString output;
    QString errors;
};

// How many times longer `slow` took than `fast`, the median of the ratios within each pass.
double median_ratio(const Measurement &slow, const Measurement &fast)
{
    std::vector<double> ratios;
    for (size_t pass = 0; pass < slow.wall_seconds.size(); ++pass)
        ratios.push_back(slow.wall_seconds[pass] / fast.wall_seconds[pass]);
    std::sort(ratios.begin(), ratios.end());
    const size_t middle = ratios.size() / 2;
    return ratios.size() % 2 == 1 ? ratios[middle] : (ratios[middle - 1] + ratios[middle]) / 2;
}

// The ratio as a goal line shows it, with that of the two best runs beside it.
QString ratio_text(const Measurement &slow, const Measurement &fast)
{
    return QString::number(median_ratio(slow, fast), 'f', 1) + QStringLiteral(" times (best runs: ")
        + QString::number(slow.best.wall_seconds / fast.best.wall_seconds, 'f', 1) + QStringLiteral(")");
}

// Runs every program once in each pass, in the order given, its output going to files in `folder`. Empty, with
// a message in `failure`, when one fails.
std::vector<Measurement> measure_side_by_side(const std::vector<Program> &programs, const QTemporaryDir &folder,
                                              QString &failure)
{
    const QString out_path = folder.filePath(QStringLiteral("out.txt"));
    const QString err_path = folder.filePath(QStringLiteral("err.txt"));
    std::vector<Measurement> measurements(programs.size());
    for (int pass = 0; pass < passes; ++pass) {
        for (size_t p = 0; p < programs.size(); ++p) {
            const ProcessRun run = run_measured(programs[p].command, out_path, err_path);
            if (!run.started || run.exit_code != 0) {
                failure = programs[p].name + QStringLiteral(" failed: ") + read_text(err_path);
                return {};
            }
            Measurement &m = measurements[p];
            if (pass == 0 || run.wall_seconds < m.best.wall_seconds)
                m.best = run;
            m.peak_mib = std::max(m.peak_mib, run.peak_mib);
            m.wall_seconds.push_back(run.wall_seconds);
            m.output = read_text(out_path);
            m.errors = read_text(err_path);
        }
    }
    return measurements;
}

QString figures(const Measurement &measurement)
{
    const ProcessRun &run = measurement.best;
    return QString::number(run.wall_seconds, 'f', 3) + QStringLiteral(" s, ")
        + QString::number(record_count / run.wall_seconds / 1e6, 'f', 2) + QStringLiteral(" M records/s, CPU ")
        + QString::number(run.cpu_seconds, 'f', 2) + QStringLiteral(" s, peak memory ")
        + QString::number(measurement.peak_mib, 'f', 1) + QStringLiteral(" MiB");
}

// korvane-cli against the floor set by wc -l, the pandas script and the log's size.
constexpr double wc_ratio_goal = 3;
constexpr double pandas_ratio_goal = 60;

QString goal_line(const QString &goal, const QString &measured, bool met)
{
    return QStringLiteral("  goal: ") + goal + QStringLiteral(": ") + measured
        + (met ? QStringLiteral(", met\n") : QStringLiteral(", NOT met\n"));
}

// How many cells of two printed tables differ, counting a missing cell as different.
int differing_cells(const QString &a, const QString &b)
{
    const QStringList a_lines = a.split(QLatin1Char('\n'));
    const QStringList b_lines = b.split(QLatin1Char('\n'));
    int differing = 0;
    for (int line = 0; line < std::max(a_lines.size(), b_lines.size()); ++line) {
        const QStringList a_cells = a_lines.value(line).split(QLatin1Char('\t'));
        const QStringList b_cells = b_lines.value(line).split(QLatin1Char('\t'));
        for (int cell = 0; cell < std::max(a_cells.size(), b_cells.size()); ++cell)
            differing += a_cells.value(cell, QStringLiteral("?")) != b_cells.value(cell, QStringLiteral("?"));
    }
    return differing;
}

// Prints how a korvane-cli run compares with the pandas script of the same analysis and whether their tables
// agree, against a goal or for comparison only; false when the tables differ.
bool compare_with_pandas(QTextStream &out, const QString &analysis, const Measurement &cli,
                         const Measurement &reference, std::optional<double> goal)
{
    const double ratio = median_ratio(reference, cli);
    const QString measured = ratio_text(reference, cli) + QStringLiteral(", with ")
        + QString::number(cli.peak_mib / reference.peak_mib * 100, 'f', 0) + QStringLiteral(" % of its memory");
    if (goal)
        out << goal_line(QStringLiteral("korvane-cli ") + analysis + QStringLiteral(" at least ")
                             + QString::number(*goal) + QStringLiteral(" times as fast as pandas"),
                         measured, ratio >= *goal);
    else
        out << "  korvane-cli " << analysis << " against pandas: " << measured << '\n';
    const int differing = differing_cells(cli.output, reference.output);
    if (differing == 0)
        out << "  the two " << analysis << " tables are the same, cell for cell\n";
    else
        out << "  the two " << analysis << " tables differ in " << differing << " cells\n";
    return differing == 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);

    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("generated.csv"));
    GeneratedLogOptions options;
    options.records = record_count;
    options.seed = 20240601;
    const qint64 file_bytes = write_generated_log(log, options);
    if (file_bytes < 0) {
        out << "bench_cli: cannot write the generated log\n";
        return 1;
    }
    // An empty settings store of its own: every tuning setting at its default, as the script assumes.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(QStringLiteral("config"))));
    const QString cli = QStringLiteral(KORVANE_CLI_PATH);
    const QString python = QStringLiteral(KORVANE_BENCH_PYTHON);
    const QString script = QStringLiteral(KORVANE_REFERENCE_SCRIPT);
    const QString wc = QStandardPaths::findExecutable(QStringLiteral("wc"));
    if (wc.isEmpty()) {
        out << "bench_cli: wc is not on the PATH\n";
        return 1;
    }
    const QString quiet = QStringLiteral("--quiet");
    const QString no_steady_state = QStringLiteral("--no-steady-state");
    const QString method = QStringLiteral("--method");
    // In this order, as the indices below count them.
    enum { wc_lines, cli_default, cli_geometric, cli_strict, pandas_geometric, pandas_strict };
    std::vector<Program> programs{
        {QStringLiteral("wc -l"), {wc, QStringLiteral("-l"), log}},
        {QStringLiteral("korvane-cli (Geometric)"), {cli, quiet, log}},
        {QStringLiteral("korvane-cli --no-steady-state"), {cli, quiet, no_steady_state, log}},
        {QStringLiteral("korvane-cli --method strict --no-steady-state"),
         {cli, quiet, no_steady_state, method, QStringLiteral("strict"), log}},
    };
    const ProcessRun probe = run_measured({python, QStringLiteral("-c"), QStringLiteral("import pandas")},
                                          dir.filePath(QStringLiteral("out.txt")),
                                          dir.filePath(QStringLiteral("err.txt")));
    const bool with_pandas = probe.started && probe.exit_code == 0;
    if (with_pandas) {
        programs.push_back({QStringLiteral("pandas reference (Geometric)"), {python, script, log}});
        programs.push_back({QStringLiteral("pandas reference (strict cell)"),
                            {python, script, method, QStringLiteral("strict"), log}});
    }

    out << "bench_cli: whole runs over " << record_count << " generated records, "
        << QString::number(file_bytes / 1048576.0, 'f', 1) << " MiB log; best of " << passes
        << " runs each, the programs side by side in every pass\n";
    out.flush();
    QString failure;
    const std::vector<Measurement> measured = measure_side_by_side(programs, dir, failure);
    if (measured.empty()) {
        out << "  " << failure << '\n';
        return 1;
    }
    for (size_t p = 0; p < programs.size(); ++p)
        out << "  " << (programs[p].name + QLatin1Char(':')).leftJustified(48) << figures(measured[p]) << '\n';
    // A program started by one that holds much memory is counted as holding that much from its start on.
    const ProcessRun idle = run_measured({QStandardPaths::findExecutable(QStringLiteral("true"))},
                                         dir.filePath(QStringLiteral("out.txt")),
                                         dir.filePath(QStringLiteral("err.txt")));
    if (idle.started)
        out << "  a peak memory of " << QString::number(idle.peak_mib, 'f', 1)
            << " MiB or less is this benchmark's own, which Linux counts for every program it starts (`true` "
               "shows it): wc -l's figure is that, not its own\n";
    out << goal_line(QStringLiteral("korvane-cli within ") + QString::number(wc_ratio_goal)
                         + QStringLiteral(" times the time of wc -l"),
                     ratio_text(measured[cli_default], measured[wc_lines]),
                     median_ratio(measured[cli_default], measured[wc_lines]) <= wc_ratio_goal);
    double cli_peak_mib = 0;
    for (size_t p = cli_default; p <= cli_strict; ++p)
        cli_peak_mib = std::max(cli_peak_mib, measured[p].peak_mib);
    const double file_mib = file_bytes / 1048576.0;
    out << goal_line(QStringLiteral("korvane-cli's peak memory below half the log's size"),
                     QString::number(cli_peak_mib, 'f', 1) + QStringLiteral(" MiB against ")
                         + QString::number(file_mib, 'f', 1) + QStringLiteral(" MiB"),
                     cli_peak_mib < file_mib / 2);
    if (!with_pandas) {
        out << "  pandas reference and its goal: skipped, " << python
            << " cannot import pandas (make bench installs python3-pandas)\n";
        return 0;
    }
    for (size_t p = pandas_geometric; p < programs.size(); ++p)
        out << "  " << programs[p].name << ": " << measured[p].errors.trimmed() << '\n';
    const bool same_geometric =
        compare_with_pandas(out, QStringLiteral("Geometric"), measured[cli_geometric], measured[pandas_geometric],
                            pandas_ratio_goal);
    const bool same_strict = compare_with_pandas(out, QStringLiteral("strict-cell"), measured[cli_strict],
                                                 measured[pandas_strict], std::nullopt);
    return same_geometric && same_strict ? 0 : 1;
}
