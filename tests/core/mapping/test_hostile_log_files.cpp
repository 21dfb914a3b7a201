#include "core/mapping/LogFile.h"
#include "support/EncodedText.h"
#include "support/FixtureFolder.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTest>

#include <sys/stat.h>

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool address_sanitizer = true;
#elif defined(__has_feature)
constexpr bool address_sanitizer = __has_feature(address_sanitizer);
#else
constexpr bool address_sanitizer = false;
#endif

} // namespace

// Logs as they arrive from outside: not files at all, lines without end, other encodings, binary junk, files
// that change or vanish after loading. Each must end in a clear message or in records by the CSV rules, and
// reading must always come to an end.
class TestHostileLogFiles : public QObject {
    Q_OBJECT

    FixtureFolder dir;

    // Every record of one pass, as text "a|b|c", then "malformed=N".
    static QStringList read_pass(LogFile &log)
    {
        QStringList seen;
        log.rewind();
        for (QStringList record = log.read_record(); !record.isEmpty(); record = log.read_record())
            seen.append(record.join(QLatin1Char('|')));
        seen.append(QStringLiteral("malformed=") + QString::number(log.malformed_count()));
        return seen;
    }

    // The whole literal, NULs included.
    template <int N>
    static QByteArray raw(const char (&bytes)[N]) { return QByteArray(bytes, N - 1); }
    template <int N>
    static QString latin(const char (&bytes)[N]) { return QString::fromLatin1(bytes, N - 1); }

    // Byte-order marks only where the text has them.
    static QByteArray encoded(const char *encoding, const QString &text) { return encoded_text(encoding, text); }

    // Qt's own UTF-32 encoder adds a NUL after characters outside the basic plane.
    static QByteArray utf32le(const QString &text)
    {
        QByteArray bytes;
        for (const uint code : text.toUcs4()) {
            for (int shift = 0; shift < 32; shift += 8)
                bytes.append(char((code >> shift) & 0xff));
        }
        return bytes;
    }

    // Peak resident memory of this process in KiB, reset to the current use by reset_peak_memory().
    static qint64 peak_memory_kib()
    {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return -1;
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("VmHWM:"))
                return line.mid(6).trimmed().split(' ').first().toLongLong();
        }
        return -1;
    }

    static bool reset_peak_memory()
    {
        QFile refs(QStringLiteral("/proc/self/clear_refs"));
        return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
    }

private slots:
    void initTestCase() { QVERIFY(dir.isValid()); }

    void what_is_not_a_regular_file_is_refused_without_opening()
    {
        const QString fifo = dir.filePath("fifo.csv");
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        const QString link = dir.filePath("link.csv");
        QVERIFY(QFile::link(fifo, link));
        // Opening any of these would wait for a writer or read without end.
        for (const QString &path : {fifo, link, QStringLiteral("/dev/zero"), QStringLiteral("/dev/null")}) {
            LogFile log(path, nullptr);
            QVERIFY(!log.is_valid());
            QCOMPARE(log.error_message(), "Error loading file: " + path + " Not a regular file");
        }
    }

    void a_folder_gives_the_file_systems_reason()
    {
        const QString folder = dir.filePath("folder.csv");
        QVERIFY(QDir().mkpath(folder));
        QFile probe(folder);
        QVERIFY(!probe.open(QIODevice::ReadOnly));
        LogFile log(folder, nullptr);
        QVERIFY(!log.is_valid());
        QCOMPARE(log.error_message(), "Error loading file: " + folder + " " + probe.errorString());
    }

    void overlong_lines_data()
    {
        QTest::addColumn<QByteArray>("line_end");
        QTest::newRow("LF") << QByteArray("\n");
        QTest::newRow("CR LF") << QByteArray("\r\n");
    }

    // The longest line is kept to the character; one character more and the line is skipped as malformed,
    // wherever it stands, the last line without a line end included.
    void overlong_lines()
    {
        QFETCH(QByteArray, line_end);
        const int longest = int(LogFile::max_line_length);
        const QByteArray fits = "1,2," + QByteArray(longest - 4, 'x');
        const QByteArray too_long = "3,4," + QByteArray(longest - 3, 'y');
        const QByteArray text = "A,B,C" + line_end + "skipped" + line_end + fits + line_end + too_long + line_end
            + "5,6,7" + line_end + too_long;
        LogFile log(dir.write("long.csv", text), nullptr);
        QVERIFY(log.is_valid());
        for (int pass = 0; pass < 2; ++pass) {
            log.rewind();
            const QStringList first = log.read_record();
            QCOMPARE(first.size(), 3);
            QCOMPARE(first.at(2).size(), longest - 4);
            QCOMPARE(log.read_record(), (QStringList{"5", "6", "7"}));
            QCOMPARE(log.read_record(), QStringList());
            QCOMPARE(log.malformed_count(), quint64(2));
        }
    }

    void overlong_header_fails_the_load_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<int>("line");
        const QByteArray endless(int(LogFile::max_line_length) + 1, ',');
        QTest::newRow("first line") << endless + "\n1,2,3\n" << 1;
        QTest::newRow("after a title") << "Title\n" + endless + "\n1,2,3\n" << 2;
        QTest::newRow("no line end at all") << QByteArray(int(LogFile::max_line_length) * 3, '\0') << 1;
    }

    void overlong_header_fails_the_load()
    {
        QFETCH(QByteArray, head);
        QFETCH(int, line);
        const QString path = dir.write("long_header.csv", head);
        LogFile log(path, nullptr);
        QVERIFY(!log.is_valid());
        QCOMPARE(log.error_message(), QStringLiteral("Error loading file: %1 Line %2 is longer than 1048576 characters")
                                          .arg(path)
                                          .arg(line));
    }

    // A record line of 100 MB, far longer than any real line: reading past it holds none of it. Memory is checked
    // loosely, against the 200 MB the line would take as text.
    void a_line_of_100_megabytes_is_never_held()
    {
        const QString path = dir.filePath("endless.csv");
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("RPM,MAP,BLM\nskipped\n1,2,3\n");
            const QByteArray block(1 << 20, '7');
            for (int mebibyte = 0; mebibyte < 100; ++mebibyte)
                QCOMPARE(file.write(block), qint64(block.size()));
            file.write("\n4,5,6");
        }
        const bool measured = reset_peak_memory();
        const qint64 before = peak_memory_kib();
        LogFile log(path, nullptr);
        QVERIFY(log.is_valid());
        QCOMPARE(read_pass(log), (QStringList{"1|2|3", "4|5|6", "malformed=1"}));
        // The address sanitizer's quarantine keeps freed chunks resident, so it is only measured without it.
        if (!address_sanitizer && measured && before > 0)
            QVERIFY2(peak_memory_kib() - before < 32 * 1024, "the long line was held in memory");
        QVERIFY(QFile::remove(path));
    }

    void unicode_byte_order_marks_and_odd_bytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("header");
        QTest::addColumn<QStringList>("records");
        const QString text = QStringLiteral("RPM,MAP,Temp \u00b0C\r\nskipped\r\n800,40,\U0001F525\r\n900,42\r\n");
        const QStringList names{"RPM", "MAP", QStringLiteral("Temp \u00b0C")};
        const QStringList records{QStringLiteral("800|40|\U0001F525"), "900|42|0.00", "malformed=0"};
        const QString marked = QChar(QChar::ByteOrderMark) + text;
        QTest::newRow("UTF-16 LE") << encoded("UTF-16LE", marked) << names << records;
        QTest::newRow("UTF-16 BE") << encoded("UTF-16BE", marked) << names << records;
        QTest::newRow("UTF-32 LE") << utf32le(marked) << names << records;
        QTest::newRow("UTF-8") << encoded("UTF-8", marked) << names << records;
        // Without a mark UTF-16 is read byte by byte, and its NULs are ordinary characters of the fields.
        QTest::newRow("UTF-16 LE without mark")
            << encoded("UTF-16LE", QStringLiteral("A,B,C\n-\n1,2,3\n"))
            << QStringList{latin("A\0"), latin("\0B\0"), latin("\0C\0")}
            << QStringList{latin("\0" "1\0|\0" "2\0|\0" "3\0"), latin("\0|0.00|0.00"), "malformed=0"};
        QTest::newRow("NUL bytes in fields")
            << raw("A\0,B,C\nx\n1,\0\0,3\n\0\n") << QStringList{latin("A\0"), "B", "C"}
            << QStringList{latin("1|\0\0|3"), latin("\0|0.00|0.00"), "malformed=0"};
        QTest::newRow("control characters and a stray quote")
            << raw("\x01\x7f,\x02,\"\x1b\n\n9,9,9,9\n\x03\r\r\n")
            << QStringList{"\x01\x7f", "\x02", "\x1b"} << QStringList{"\x03||0.00", "malformed=1"};
    }

    void unicode_byte_order_marks_and_odd_bytes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, header);
        QFETCH(QStringList, records);
        LogFile log(dir.write("encoded.csv", bytes), nullptr);
        QVERIFY(log.is_valid());
        QCOMPARE(log.header(), header);
        QCOMPARE(read_pass(log), records);
        QCOMPARE(read_pass(log), records);
    }

    // Long enough that the decoder's state crosses chunk boundaries, in an encoding where a lost byte would
    // shift every later character: all records come through, and so do those after a skipped overlong line.
    void utf16_keeps_its_place_across_chunks_and_skipped_lines()
    {
        QString text = QStringLiteral("A,B,C\nskipped\n");
        for (int row = 0; row < 40000; ++row)
            text += QString::number(row) + QStringLiteral(",\U0001F525,x\n");
        text += QString(int(LogFile::max_line_length) + 7, QLatin1Char('z')) + QLatin1Char('\n');
        text += QStringLiteral("last,\u00e9,y\n");
        LogFile log(dir.write("utf16.csv", encoded("UTF-16BE", QChar(QChar::ByteOrderMark) + text)), nullptr);
        QVERIFY(log.is_valid());
        const QStringList seen = read_pass(log);
        QCOMPARE(seen.size(), 40002);
        QCOMPARE(seen.at(39999), QStringLiteral("39999|\U0001F525|x"));
        QCOMPARE(seen.at(40000), QStringLiteral("last|\u00e9|y"));
        QCOMPARE(seen.last(), QStringLiteral("malformed=1"));
    }

    // Random bytes, with line ends sprinkled in so that there are lines: whatever the header, every pass ends
    // and gives the same records, each exactly as wide as the header.
    void binary_junk_reads_to_an_end()
    {
        QRandomGenerator random(20240611);
        QByteArray junk(3 << 20, Qt::Uninitialized);
        random.fillRange(reinterpret_cast<quint32 *>(junk.data()), junk.size() / 4);
        for (int at = 0; at < junk.size(); at += 1 + int(random.bounded(200)))
            junk[at] = '\n';
        LogFile log(dir.write("junk.csv", junk), nullptr);
        QVERIFY(log.is_valid());
        const int width = log.header().size();
        QVERIFY(width >= 1);
        quint64 records[2] = {0, 0};
        for (quint64 &count : records) {
            log.rewind();
            CsvRecord record;
            while (log.read_record(record)) {
                QCOMPARE(record.size(), width);
                ++count;
            }
        }
        QCOMPARE(records[0], records[1]);
        QVERIFY(records[0] + log.malformed_count() > 0);
    }

    void a_log_that_changes_after_loading_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("records");
        QTest::newRow("grown") << "append" << QStringList{"1|2|3", "4|5|6", "7|8|9", "malformed=0"};
        QTest::newRow("truncated") << "truncate" << QStringList{"1|2|3", "4||0.00", "malformed=0"};
        QTest::newRow("emptied") << "empty" << QStringList{"malformed=0"};
        // The open handle keeps the file that was loaded, under its old name or none.
        QTest::newRow("deleted") << "delete" << QStringList{"1|2|3", "4|5|6", "malformed=0"};
        QTest::newRow("replaced") << "replace" << QStringList{"1|2|3", "4|5|6", "malformed=0"};
    }

    // Each pass reads the file as it is at its rewind; the header stays the one that was loaded.
    void a_log_that_changes_after_loading()
    {
        QFETCH(QString, change);
        QFETCH(QStringList, records);
        const QString path = dir.write("changing.csv", "A,B,C\nskipped\n1,2,3\n4,5,6\n");
        LogFile log(path, nullptr);
        QVERIFY(log.is_valid());
        QCOMPARE(read_pass(log), (QStringList{"1|2|3", "4|5|6", "malformed=0"}));
        QFile file(path);
        if (change == "append") {
            QVERIFY(file.open(QIODevice::Append));
            file.write("7,8,9\n");
        } else if (change == "truncate") {
            QVERIFY(file.resize(QByteArray("A,B,C\nskipped\n1,2,3\n4,").size()));
        } else if (change == "empty") {
            QVERIFY(file.resize(0));
        } else if (change == "delete") {
            QVERIFY(file.remove());
        } else if (change == "replace") {
            dir.write("new.csv", "X,Y\n");
            QVERIFY(QFile::remove(path));
            QVERIFY(QFile::rename(dir.filePath("new.csv"), path));
        }
        file.close();
        QCOMPARE(read_pass(log), records);
        QCOMPARE(log.header(), (QStringList{"A", "B", "C"}));
    }

    // A file cut short while a pass reads it: the pass ends with what was read, and the next pass reads what is
    // left. Longer than one read chunk, so the cut lands in text not yet read.
    void a_log_truncated_during_a_pass()
    {
        QByteArray text = "A,B,C\nskipped\n";
        for (int row = 0; row < 100000; ++row)
            text += QByteArray::number(row) + ",1,2\n";
        const QString path = dir.write("cut.csv", text);
        LogFile log(path, nullptr);
        log.rewind();
        QCOMPARE(log.read_record(), (QStringList{"0", "1", "2"}));
        QVERIFY(QFile::resize(path, 14));
        int more = 0;
        while (!log.read_record().isEmpty())
            ++more;
        QVERIFY(more < 100000);
        QCOMPARE(read_pass(log), QStringList{"malformed=0"});
    }

    // A file that fails when read (here a process's own memory at address 0): loading and reading end at once.
    void a_read_error_ends_the_records()
    {
        LogFile log(QStringLiteral("/proc/self/mem"), nullptr);
        if (!log.is_valid())
            QSKIP("this system does not open /proc/self/mem");
        QCOMPARE(log.header(), QStringList{QString()});
        QCOMPARE(read_pass(log), QStringList{"malformed=0"});
    }
};

QTEST_GUILESS_MAIN(TestHostileLogFiles)
#include "test_hostile_log_files.moc"
