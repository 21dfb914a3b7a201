#include "FuzzTargets.h"

#include "core/mapping/CsvRecord.h"

#include <QString>

void fuzz_split_csv_line(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return;
    const bool escapes = data[0] & 1;
    const QString line = QString::fromUtf8(reinterpret_cast<const char *>(data + 1), int(size - 1));
    const QStringList fields = split_csv_line(line, true, escapes);
    FUZZ_CHECK(!fields.isEmpty());
    int kept = 0;
    for (const QString &field : fields) {
        // Only an escape can carry a double quote into a field; every log and dictionary read has escapes off.
        FUZZ_CHECK(escapes || !field.contains(QLatin1Char('"')));
        kept += field.size();
    }
    // Only quotes, separators and escape characters are ever dropped.
    FUZZ_CHECK(kept <= line.size());

    const QStringList unquoted = split_csv_line(line, false, false);
    FUZZ_CHECK(unquoted.join(QLatin1Char(',')).size() == line.size());

    // The split of bytes not yet decoded, where it takes the line, gives the fields of the text.
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), int(size - 1));
    CsvRecord record;
    if (split_ascii_csv_line(QLatin1String(bytes), true, escapes, record, QLatin1Char(',')))
        FUZZ_CHECK(record.to_list() == split_csv_line(QString::fromLatin1(bytes), true, escapes));
}
