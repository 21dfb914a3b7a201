#include "core/tuning/SettingsFileFormat.h"
#include "core/tuning/SettingsFileLines.h"
#include "core/tuning/SettingsStore.h"
#include "support/SettingsSandbox.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The store's file: Korvane's keys read and written as Qt's INI format has them, every other line kept as it
// was, and the file still one that Qt's INI reader reads.
class TestSettingsFileFormat : public QObject {
    Q_OBJECT

    SettingsSandbox sandbox;
    QTemporaryDir copies;

    // The store's file as Qt's own INI reader sees it, from a copy: Qt shares what it read of one path between
    // all its readers.
    std::unique_ptr<QSettings> read_by_qt(const QByteArray &bytes)
    {
        static int copy = 0;
        const QString path = copies.filePath(QStringLiteral("copy%1.ini").arg(++copy));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return nullptr;
        file.close();
        return std::make_unique<QSettings>(path, QSettings::IniFormat);
    }

    static QByteArray geometry_bytes()
    {
        QByteArray bytes;
        for (int i = 0; i < 256; ++i)
            bytes += char(i);
        return bytes + "\n\r\"\\=;,[]";
    }

    // Someone else's lines in every shape a file may hold them.
    static QByteArray foreign_text()
    {
        return "; a comment\n"
               "Other=1\n"
               "%U00E9t%E9=encoded\n"
               "[Window]\n"
               "Main=@Rect(1 2 3 4)\n"
               "List=a, b, c\n"
               "Quoted=\"x, y\"\n"
               "[general]\n"
               "Crlf=1\r\n"
               "Cr=2\r"
               "Continued=a\\\n  b\n"
               "[REMEMBERED%5FCOLUMNS]\n"
               "encoded=1\n"
               "[Last]\n"
               "NoLineEnd=1";
    }

private slots:
    void cleanup() { sandbox.clear(); }

    void own_values_round_trip_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("number") << "TUNE_DISTANCE_RPM" << QVariant(6875.5);
        QTest::newRow("count") << "N_USER_PRESETS" << QVariant(3);
        QTest::newRow("flag") << "USER_PRESET0_FLIPPED" << QVariant(true);
        QTest::newRow("axis") << "USER_PRESET0_MAP" << QVariant(QStringLiteral("10,20,30"));
        QTest::newRow("name of every kind")
            << "USER_PRESET1_NAME" << QVariant(QStringLiteral(" \"Mine\"; a=b, [c] \\ \u00e9\u4e2d\U0001F600 \t\n"));
        QTest::newRow("empty name") << "USER_PRESET2_NAME" << QVariant(QString());
        QTest::newRow("geometry") << "WINDOW_MAIN_GEOMETRY" << QVariant(geometry_bytes());
        QTest::newRow("remembered column")
            << "REMEMBERED_COLUMNS/0a1b2c/3" << QVariant(QStringLiteral("Engine Speed (RPM), \"x\""));
        QTest::newRow("no column") << "REMEMBERED_COLUMNS/0a1b2c/4" << QVariant(QStringLiteral("\n"));
    }

    // What Korvane writes, it reads back, and so does Qt's INI reader, among other keys that stay.
    void own_values_round_trip()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        QVERIFY(sandbox.write_store(foreign_text()));
        {
            auto store = SettingsStore::open();
            store->setValue(key, value);
        }
        QCOMPARE(SettingsStore::open()->value(key).toString(), value.toString());
        QCOMPARE(SettingsStore::open()->value(key).toByteArray(), value.toByteArray());
        const auto qt = read_by_qt(sandbox.store_bytes());
        QVERIFY(qt);
        QCOMPARE(qt->value(key).toString(), value.toString());
        QCOMPARE(qt->value(key).toByteArray(), value.toByteArray());
        QCOMPARE(qt->value(QStringLiteral("Window/Quoted")).toString(), QStringLiteral("x, y"));
    }

    void foreign_lines_are_kept_data()
    {
        QTest::addColumn<QByteArray>("foreign");
        QTest::newRow("every shape") << foreign_text();
        QTest::newRow("a comment first") << QByteArray("; mine\nOther=1\n[Window]\nMain=1\n");
        QTest::newRow("none") << QByteArray();
        QTest::newRow("stray quote") << QByteArray("Other=\"open\n[Window]\nMain=1\n");
        const char binary[] = "\x01\x02\xff\n[[[\n\0\x01=\xff\nx==y\n=5\n";
        QTest::newRow("binary") << QByteArray(binary, sizeof binary - 1);
    }

    // Someone else's lines come back as they were, wherever Korvane's lay among them, however often Korvane
    // writes; Korvane's keys are read and changed.
    void foreign_lines_are_kept()
    {
        QFETCH(QByteArray, foreign);
        QVERIFY(sandbox.write_store(foreign + "\n[General]\nTUNE_DISTANCE_RPM=5000\nUSER_PRESET0_NAME=\"My, layout\"\n"
                                              "[REMEMBERED_COLUMNS]\nabc\\1=RPM\n[Later]\nOther=2\n[General]\n"
                                              "N_USER_PRESETS=1\n"));
        {
            auto store = SettingsStore::open();
            QCOMPARE(store->value(QStringLiteral("TUNE_DISTANCE_RPM")).toString(), QStringLiteral("5000"));
            QCOMPARE(store->value(QStringLiteral("USER_PRESET0_NAME")).toString(), QStringLiteral("My, layout"));
            QCOMPARE(store->value(QStringLiteral("REMEMBERED_COLUMNS/abc/1")).toString(), QStringLiteral("RPM"));
            QCOMPARE(store->value(QStringLiteral("N_USER_PRESETS")).toInt(), 1);
            QVERIFY(!store->contains(QStringLiteral("Other")));
            store->setValue(QStringLiteral("TUNE_DISTANCE_RPM"), 6000);
        }
        const QByteArray written = sandbox.store_bytes();
        QVERIFY(written.contains(foreign));
        QVERIFY(written.contains("[Later]\nOther=2\n"));
        QCOMPARE(SettingsStore::open()->value(QStringLiteral("TUNE_DISTANCE_RPM")).toInt(), 6000);
        QCOMPARE(SettingsStore::open()->value(QStringLiteral("USER_PRESET0_NAME")).toString(),
                 QStringLiteral("My, layout"));
        // Read and written again, as the next start does, the file stays the same (within one program Qt keeps
        // what it read of a file, so this goes through the format itself).
        QBuffer reading;
        reading.setData(written);
        QVERIFY(reading.open(QIODevice::ReadOnly));
        QSettings::SettingsMap map;
        QVERIFY(SettingsFileFormat::read(reading, map));
        QBuffer writing;
        QVERIFY(writing.open(QIODevice::WriteOnly));
        QVERIFY(SettingsFileFormat::write(writing, map));
        QCOMPARE(writing.data(), written);
    }

    // Where the lines are whole, Qt's INI reader reads the written file as it read the first: the same keys and
    // values, Korvane's change apart.
    void qt_reads_the_written_file_alike()
    {
        const QByteArray original = "[General]\nTUNE_DISTANCE_RPM=5000\n" + foreign_text() + "\n";
        QVERIFY(sandbox.write_store(original));
        SettingsStore::open()->setValue(QStringLiteral("TUNE_DISTANCE_MAP"), 100);
        const auto before = read_by_qt(original);
        const auto after = read_by_qt(sandbox.store_bytes());
        QVERIFY(before && after);
        QStringList keys = before->allKeys();
        keys.append(QStringLiteral("TUNE_DISTANCE_MAP"));
        keys.sort();
        QCOMPARE(after->allKeys(), keys);
        for (const QString &key : before->allKeys())
            QCOMPARE(after->value(key), before->value(key));
        QCOMPARE(after->value(QStringLiteral("TUNE_DISTANCE_MAP")).toInt(), 100);
    }

    // Korvane's lines are told apart one by one: a stray double quote in someone else's value, which Qt's INI
    // reader would take every later line into, leaves Korvane's keys readable; once written, Qt's reader reads
    // them too, as they come first.
    void own_keys_after_a_stray_quote_are_read()
    {
        QVERIFY(sandbox.write_store("[General]\nOther=\"open\nTUNE_DISTANCE_RPM=5000\nUSER_PRESET0_NAME=Mine\n"));
        {
            const auto store = SettingsStore::open();
            QCOMPARE(store->value(QStringLiteral("TUNE_DISTANCE_RPM")).toInt(), 5000);
            QCOMPARE(store->value(QStringLiteral("USER_PRESET0_NAME")).toString(), QStringLiteral("Mine"));
            store->setValue(QStringLiteral("TUNE_DISTANCE_MAP"), 100);
        }
        const auto qt = read_by_qt(sandbox.store_bytes());
        QVERIFY(qt);
        QCOMPARE(qt->value(QStringLiteral("TUNE_DISTANCE_RPM")).toInt(), 5000);
        QCOMPARE(qt->value(QStringLiteral("USER_PRESET0_NAME")).toString(), QStringLiteral("Mine"));
        QCOMPARE(qt->value(QStringLiteral("TUNE_DISTANCE_MAP")).toInt(), 100);
    }

    void a_byte_order_mark_stays_first()
    {
        QVERIFY(sandbox.write_store("\xef\xbb\xbfOther=1\nTUNE_DISTANCE_RPM=5000\n"));
        SettingsStore::open()->setValue(QStringLiteral("TUNE_DISTANCE_MAP"), 100);
        const QByteArray written = sandbox.store_bytes();
        QVERIFY2(written.startsWith("\xef\xbb\xbf[General]\n"), written.constData());
        const auto qt = read_by_qt(written);
        QVERIFY(qt);
        QCOMPARE(qt->value(QStringLiteral("Other")).toInt(), 1);
        QCOMPARE(qt->value(QStringLiteral("TUNE_DISTANCE_RPM")).toInt(), 5000);
    }

    // Lines as Qt's reader joins and names them.
    void lines_are_parted_by_key_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("own_keys");
        QTest::newRow("own and not")
            << QByteArray("TUNE_A=1\nTUNEA=2\nN_USER_PRESETS=1\nN_USER_PRESETS_X=1\nWINDOW_MAIN_GEOMETRY=x\n"
                          "WINDOW_MAIN=y\nUSER_PRESET7_RPM=1\n;TUNE_B=1\ntune_c=1\nTUNE_D\n")
            << QStringList{"TUNE_A", "N_USER_PRESETS", "WINDOW_MAIN_GEOMETRY", "USER_PRESET7_RPM"};
        QTest::newRow("sections")
            << QByteArray("[ general ]\n  TUNE_A = 1\n[Other]\nTUNE_B=1\n[REMEMBERED_COLUMNS]\nh\\2=x\n"
                          "[%General]\nTUNE_C=1\n[General]\nREMEMBERED_COLUMNS\\h\\3=y\n[REMEMBERED_COLUMNS\\h]\n4=z\n")
            << QStringList{"TUNE_A", "REMEMBERED_COLUMNS/h/2", "REMEMBERED_COLUMNS/h/3", "REMEMBERED_COLUMNS/h/4"};
        QTest::newRow("lines one by one")
            << QByteArray("Other=a\\\nTUNE_A=1\nOther=\"b\nTUNE_B=1\nTUNE_C\\=1\nTUNE_D\\\\E=1\n")
            << QStringList{"TUNE_A", "TUNE_B"};
        QTest::newRow("encoded") << QByteArray("TUNE%5FA=1\n[REMEMBERED%5FCOLUMNS]\nh\\1=x\n") << QStringList{};
    }

    void lines_are_parted_by_key()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, own_keys);
        QCOMPARE(SettingsFileLines::split(bytes).own_keys, own_keys);
    }
};

QTEST_GUILESS_MAIN(TestSettingsFileFormat)
#include "test_settings_file_format.moc"
