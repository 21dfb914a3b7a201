#include "core/mapping/UnitFromValues.h"

#include "core/mapping/CsvRecord.h"
#include "core/mapping/LogFile.h"
#include "core/mapping/ReadNumber.h"

#include <algorithm>

namespace {

// Enough records to see a log leave idle, few enough to cost nothing when a log is added.
constexpr int sampled_records = 20000;

} // namespace

const QString &UnitFromValues::inferred_note()
{
    static const QString note = QStringLiteral("inferred from the values");
    return note;
}

UnitFromValues UnitFromValues::of_range(ParameterId id, double lowest, double highest)
{
    if (id == ParameterId::Map) {
        if (lowest > 0 && highest <= 4)
            return {QStringLiteral("bar"), inferred_note()};
        if (lowest < 100 && highest <= 400 && lowest > 0)
            return {QStringLiteral("kPa"), inferred_note()};
        if (lowest >= 100 && highest > 400 && highest <= 4000)
            return {QStringLiteral("mbar"), inferred_note()};
        if (lowest >= 100 && highest <= 400)
            return {QStringLiteral("kPa"), QStringLiteral("read as kPa; between 100 and 400 throughout, it could "
                                                          "be mbar")};
    } else if (id == ParameterId::CoolantTemp) {
        if (highest > 130 && highest <= 260)
            return {QStringLiteral("°F"), inferred_note()};
    }
    return {};
}

UnitFromValues UnitFromValues::of_column(ParameterId id, LogFile &log, int column)
{
    if (!tells(id) || column < 0)
        return {};
    bool any = false;
    double lowest = 0;
    double highest = 0;
    CsvRecord record;
    log.rewind();
    for (int read = 0; read < sampled_records && log.read_record(record); ++read) {
        bool ok = false;
        const double value = read_number(record.field(column), &ok, log.layout().decimal_point);
        if (!ok)
            continue;
        lowest = any ? std::min(lowest, value) : value;
        highest = any ? std::max(highest, value) : value;
        any = true;
    }
    log.rewind();
    return any ? of_range(id, lowest, highest) : UnitFromValues();
}
