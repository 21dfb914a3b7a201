// Times the recognition of a wide header: 500 columns named the ways the common loggers name them, none of
// them a dictionary name, so that every parameter goes through the recognition by words. The log holds two
// records, so the time is the names' and not the reading's.
#include "core/mapping/ColumnRecognition.h"
#include "core/mapping/LogFile.h"
#include "core/mapping/ParameterDictionary.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

namespace {

constexpr int column_count = 500;
constexpr int passes = 200;

// A stem with %1 takes the column number there; the others get it appended, so stems that come
// round again still give distinct names.
const QStringList name_stems{
    "Engine_RPM", "ManifoldAbsPressure", "Fuel Trim Bank %1 Long Term", "STFT B%1 S1", "Intake Air Temp %1",
    "ECU:Coolant Temperature", "Throttle Position(Manifold)", "Vehicle Speed %1", "Timing Advance Cyl %1",
    "O2 Voltage B%1S1", "Mass air flow sensor %1", "Knock Retard Cyl %1", "Fuel Rail Pressure %1",
    "Catalyst Temperature Bank%1 Sensor1", "Accelerator Pedal Position %1", "AEM Wideband %1 AFR"};

QString header_line()
{
    QStringList names{"Time"};
    // Column 0 is Time, so the stems start at index 1: column 2 becomes "Fuel Trim Bank 2 Long
    // Term (unit)", and column 16 wraps to index 0 as "Engine_RPM16 (unit)".
    for (int column = 1; column < column_count; ++column) {
        const QString stem = name_stems.at(column % name_stems.size());
        names.append((stem.contains(QLatin1String("%1")) ? stem.arg(column) : stem + QString::number(column))
                     + QStringLiteral(" (unit)"));
    }
    return names.join(QLatin1Char(','));
}

// One number for each header column, rising by 7 from record to record: column 2 of record 1 holds
// 109.
QString record_line(int record)
{
    QStringList fields;
    for (int column = 0; column < column_count; ++column)
        fields.append(QString::number(100 + column + record * 7));
    return fields.join(QLatin1Char(','));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("wide.csv"));
    {
        // The block ends the stream before the file, which flushes and closes it, so that LogFile
        // below finds the whole text on disk.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        QTextStream stream(&file);
        // With no title line, the line after the header does not count as a record, so three lines
        // give two.
        stream << header_line() << '\n' << record_line(0) << '\n' << record_line(1) << '\n' << record_line(2) << '\n';
    }
    LogFile log(path, nullptr);
    if (!log.is_valid())
        return 1;
    ParameterDictionary dictionary;
    // Done once, outside the timed loop: the times leave out reading the log and setting the
    // header.
    dictionary.set_header(log.header());

    QVector<double> times;
    int mapped = 0;
    for (int pass = 0; pass < passes; ++pass) {
        QElapsedTimer timer;
        timer.start();
        const ColumnRecognition recognition = ColumnRecognition::of(dictionary, log);
        times.append(timer.nsecsElapsed() / 1e6);
        mapped = recognition.columns.size();
    }
    // Sorting puts the best time first and the median, the upper of the two middle values, at
    // index 100 of 200.
    std::sort(times.begin(), times.end());
    QTextStream out(stdout);
    out << "Recognition of a " << column_count << "-column header (" << mapped << " parameters mapped): best "
        << QString::number(times.first(), 'f', 3) << " ms, median " << QString::number(times.at(passes / 2), 'f', 3)
        << " ms (goal: under 1 ms)\n";
    // The goal is printed for the reader and does not affect the exit code.
    return 0;
}
