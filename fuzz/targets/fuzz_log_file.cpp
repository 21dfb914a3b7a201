/*
 * Writes the fuzz bytes to a temporary file, loads it as a log and reads its records twice. Each
 * record must be as wide as the header, and no name or field may keep a double quote.
 */
#include "FuzzTargets.h"

#include "core/mapping/LogFile.h"

#include <QTemporaryFile>

void fuzz_log_file(const std::uint8_t *data, std::size_t size)
{
    QTemporaryFile file;
    if (!file.open())
        return;
    file.write(reinterpret_cast<const char *>(data), qint64(size));
    // The log opens the file by name, so buffered bytes must reach it first.
    file.flush();

    LogFile log(file.fileName(), nullptr);
    if (!log.is_valid()) {
        // The one load a regular file can fail: a header line too long to hold.
        FUZZ_CHECK(size > std::size_t(LogFile::max_line_length));
        FUZZ_CHECK(log.error_message().startsWith(QLatin1String("Error loading file: ")));
        return;
    }
    const int width = log.header().size();
    FUZZ_CHECK(width >= 1);
    for (const QString &name : log.header())
        FUZZ_CHECK(!name.contains(QLatin1Char('"')));

    LogFile same(file.fileName(), &log);
    FUZZ_CHECK(same.is_valid());

    quint64 records = 0;
    quint64 malformed_first_pass = 0;
    // The second pass shows that rewind returns to the first record and that the malformed count
    // doesn't add up across passes.
    for (int pass = 0; pass < 2; ++pass) {
        log.rewind();
        CsvRecord record;
        quint64 seen = 0;
        while (log.read_record(record)) {
            FUZZ_CHECK(record.size() == width);
            for (int i = 0; i < record.size(); ++i)
                FUZZ_CHECK(!record.field(i).contains(QLatin1Char('"')));
            ++seen;
            // Three bytes hold at most three line ends, so four lines; the bound also stops a
            // reader that never ends.
            FUZZ_CHECK(seen <= size + 1); // one record per line at most
        }
        FUZZ_CHECK(record.isEmpty());
        if (pass == 0) {
            records = seen;
            malformed_first_pass = log.malformed_count();
        } else {
            FUZZ_CHECK(seen == records);
            FUZZ_CHECK(log.malformed_count() == malformed_first_pass);
        }
    }
}
