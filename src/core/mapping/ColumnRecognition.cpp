#include "core/mapping/ColumnRecognition.h"

#include "core/mapping/ColumnName.h"
#include "core/mapping/CsvRecord.h"
#include "core/mapping/LogFile.h"
#include "core/mapping/ParameterDictionary.h"
#include "core/mapping/ReadNumber.h"

#include <QDebug>
#include <QFile>
#include <QSet>
#include <QTextStream>

namespace {

// The names the common loggers give the parameters, by canonical name; kept as data beside the dictionary.
const QHash<QString, QStringList> &logger_names()
{
    static const QHash<QString, QStringList> names = [] {
        QHash<QString, QStringList> table;
        QFile resource(QStringLiteral(":/logger_names.txt"));
        if (!resource.open(QIODevice::ReadOnly | QIODevice::Text)) {
            qDebug().noquote() << "Logger names resource broken::" << resource.errorString();
            return table;
        }
        QTextStream stream(&resource);
        QString line;
        while (stream.readLineInto(&line)) {
            const QStringList fields = split_csv_line(line, true, false);
            table.insert(fields.first(), fields.mid(1));
        }
        return table;
    }();
    return names;
}

bool analysis_possible(const QHash<ParameterId, RecognisedColumn> &columns)
{
    return columns.contains(ParameterId::Rpm) && columns.contains(ParameterId::Map)
        && (columns.contains(ParameterId::BlmBankA) || columns.contains(ParameterId::KnockCounter)
            || columns.contains(ParameterId::KnockRetard));
}

// Closed-loop and enrichment columns are read as states, often words; every other parameter as a number.
bool is_state(ParameterId id)
{
    return id == ParameterId::ClosedLoop || id == ParameterId::Wot;
}

bool holds_reading(QStringView text, bool state, QChar decimal_point)
{
    if (state) {
        const QStringView words = text.trimmed();
        return !words.isEmpty() && words != QLatin1String("-");
    }
    bool is_number = false;
    read_number(text, &is_number, decimal_point);
    return is_number;
}

// The columns among `pending` (column -> read as a state) that hold a reading in some record; reading stops
// once each has shown one.
QSet<int> columns_with_readings(LogFile &log, QHash<int, bool> pending)
{
    QSet<int> found;
    CsvRecord record;
    log.rewind();
    while (!pending.isEmpty() && log.read_record(record)) {
        for (auto column = pending.begin(); column != pending.end();) {
            if (holds_reading(record.field(column.key()), column.value(), log.layout().decimal_point)) {
                found.insert(column.key());
                column = pending.erase(column);
            } else {
                ++column;
            }
        }
    }
    return found;
}

} // namespace

ColumnRecognition ColumnRecognition::of(const ParameterDictionary &dictionary, LogFile &log)
{
    ColumnRecognition recognition;
    const LogLayout &layout = log.layout();
    for (int number = first_detectable_parameter; number <= last_detectable_parameter; ++number) {
        const auto id = static_cast<ParameterId>(number);
        const int column = dictionary.detect_parameter(id);
        if (column >= 0)
            recognition.columns.insert(id, RecognisedColumn::describe(id, column, ColumnSource::Dictionary, layout));
    }
    if (analysis_possible(recognition.columns))
        return recognition;

    QVector<QString> column_words;
    for (const QString &name : layout.header)
        column_words.append(ColumnName::read(name).words);

    QHash<ParameterId, QVector<int>> candidates;
    QHash<int, bool> pending;
    for (int number = first_detectable_parameter; number <= last_detectable_parameter; ++number) {
        const auto id = static_cast<ParameterId>(number);
        if (recognition.columns.contains(id))
            continue;
        const QStringList names = dictionary.aliases_of(id)
            + logger_names().value(ParameterDictionary::parameter_name(id));
        QVector<int> &columns = candidates[id];
        for (const QString &name : names) {
            const QString words = ColumnName::read(name).words;
            for (int column = 0; column < column_words.size(); ++column) {
                if (column_words[column] == words && !columns.contains(column)) {
                    columns.append(column);
                    pending.insert(column, pending.value(column, true) && is_state(id));
                }
            }
        }
    }

    const QSet<int> with_readings = columns_with_readings(log, pending);
    for (auto entry = candidates.cbegin(); entry != candidates.cend(); ++entry) {
        for (const int column : entry.value()) {
            if (with_readings.contains(column)) {
                recognition.columns.insert(
                    entry.key(), RecognisedColumn::describe(entry.key(), column, ColumnSource::CloseName, layout));
                break;
            }
        }
    }
    for (const ParameterId id : {ParameterId::Rpm, ParameterId::Map}) {
        const QVector<int> columns = candidates.value(id);
        if (!recognition.columns.contains(id) && !columns.isEmpty())
            recognition.notes.append(ParameterDictionary::parameter_name(id) + QStringLiteral(": the column ")
                                     + layout.header.at(columns.first())
                                     + QStringLiteral(" holds no readings in this log."));
    }
    return recognition;
}
