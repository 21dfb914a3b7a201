#include "FuzzTargets.h"

#include "core/analysis/layouts/TableLayoutRules.h"
#include "core/mapping/CsvRecord.h"

#include <QString>

// Stored axis texts come from a settings file anyone can edit: every text reads as an axis, one value a piece.
void fuzz_axis_text(const std::uint8_t *data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));
    const QVector<qint32> axis = read_axis_text(text);
    const QStringList pieces = split_csv_line(text, false, false);
    FUZZ_CHECK(axis.size() == pieces.size());
    for (int i = 0; i < axis.size(); ++i)
        FUZZ_CHECK(axis[i] == read_breakpoint(pieces[i]).value_or(0));

    // What is written reads back unchanged.
    const QString written = axis_to_text(axis);
    FUZZ_CHECK(read_axis_text(written) == axis);
    FUZZ_CHECK(axis_to_text(read_axis_text(written)) == written);
}
