// Writes one generated datalog, for sample logs and for trying big inputs:
//     generate_log [--records N] [--seed N] [--title] [--trims raw|signed|percent] OUT.csv

#include "LogGenerator.h"

#include "core/mapping/TrimFormatName.h"
#include "core/mapping/ReadNumber.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>

#include <cmath>
#include <optional>

namespace {

// Arguments are read from left to right into the options and one output path, and the log is
// written only after all of them have passed. The first unusable argument ends the program with
// status 2 and the usage text, while a failed write gives status 1. A repeated option replaces its
// earlier value, but a second path is refused.
const char usage[] = "Usage: generate_log [--records N] [--seed N] [--title] [--trims raw|signed|percent] OUT.csv\n"
                     "  --records N   records to write (default 100000)\n"
                     "  --seed N      the drive: the same seed gives the same drive (default 1)\n"
                     "  --title       write a title line above the header\n"
                     "  --trims F     BLM and INT as raw counts (default), signed percent or full percent\n";

// A whole number from lo to hi, or nothing.
std::optional<qint64> whole_number(const QString &text, qint64 lo, qint64 hi)
{
    bool ok = false;
    const double value = read_number(text, &ok);
    // NaN fails the comparison with its own truncation, and infinity fails the range. The range
    // must be checked before the cast below, because converting a double that does not fit qint64
    // is undefined.
    if (!ok || value != std::trunc(value) || value < double(lo) || value > double(hi))
        return std::nullopt;
    return qint64(value);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QTextStream err(stderr);
    const QStringList arguments = QCoreApplication::arguments().mid(1);

    GeneratedLogOptions options;
    QString path;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        const bool takes_value = argument == QLatin1String("--records") || argument == QLatin1String("--seed")
            || argument == QLatin1String("--trims");
        // Stepping i here consumes the value, so the loop does not take it for a path. An option
        // at the very end gets an empty value.
        const QString value = takes_value && i + 1 < arguments.size() ? arguments.at(++i) : QString();
        bool good = true;
        if (argument == QLatin1String("--records")) {
            const auto records = whole_number(value, 0, qint64(1) << 40);
            good = records.has_value();
            // The fallback 0 is never used for writing, since good is then false and the program
            // returns below.
            options.records = records.value_or(0);
        } else if (argument == QLatin1String("--seed")) {
            // The upper limit is the largest quint32, so the cast below loses nothing.
            const auto seed = whole_number(value, 0, 0xFFFFFFFFLL);
            good = seed.has_value();
            options.seed = quint32(seed.value_or(0));
        } else if (argument == QLatin1String("--trims")) {
            const auto format = trim_format_from_name(value);
            good = format.has_value();
            options.trim_format = format.value_or(TrimFormat::Raw);
        } else if (argument == QLatin1String("--title")) {
            options.title_line = true;
        } else {
            // Only a leading double dash marks an unknown option; a name with a single dash is
            // taken as the path.
            good = !argument.startsWith(QLatin1String("--")) && path.isEmpty();
            path = argument;
        }
        if (!good) {
            err << "generate_log: cannot use " << argument << (takes_value ? " " + value : QString()) << '\n'
                << usage;
            return 2;
        }
    }
    if (path.isEmpty()) {
        err << usage;
        return 2;
    }
    if (write_generated_log(path, options) < 0) {
        err << "generate_log: cannot write " << path << '\n';
        return 1;
    }
    return 0;
}
