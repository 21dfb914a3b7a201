#include "core/tuning/SettingsStore.h"
#include "core/tuning/SettingsStoreCheck.h"
#include "support/SettingsSandbox.h"

#include <QDir>
#include <QFile>
#include <QTest>

// The settings file looked at before anything writes to it: damage is copied beside it and told once, and a
// store that keeps no change says so.
class TestSettingsStoreCheck : public QObject {
    Q_OBJECT

    SettingsSandbox sandbox;
    const QDateTime now{QDate(2026, 12, 17), QTime(20, 0)};

    static QByteArray bytes_of(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private slots:
    void cleanup()
    {
        QDir(sandbox.store_path()).removeRecursively();
        QDir(sandbox.store_folder()).removeRecursively();
        sandbox.clear();
    }

    void sound_stores_say_nothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("no file") << QByteArray();
        QTest::newRow("as written") << QByteArray("[General]\nN_USER_PRESETS=1\nUSER_PRESET0_NAME=\"My \\\"layout\"\n"
                                                  "USER_PRESET0_MAP=\"10,20\"\nTUNE_DISTANCE_RPM=5000\n");
        QTest::newRow("comments, sections, blanks")
            << QByteArray("; mine\n\n[General]\nA=1\n[Window]\nMAIN=@Rect(1 2 3 4)\n");
        QTest::newRow("encoded key") << QByteArray("[General]\n%U00E9t%E9=1\nB=2\n");
        // Someone else's lines cannot take Korvane's into their values.
        QTest::newRow("stray quote among other keys") << QByteArray("[General]\nA=\"open\nTUNE_DISTANCE_RPM=5000\n");
    }

    void sound_stores_say_nothing()
    {
        QFETCH(QByteArray, bytes);
        if (!bytes.isEmpty())
            QVERIFY(sandbox.write_store(bytes));
        QCOMPARE(check_settings_store(*SettingsStore::open(), now), QStringList());
        QCOMPARE(QDir(sandbox.store_folder()).entryList(QDir::Files),
                 bytes.isEmpty() ? QStringList() : QStringList{"KORVANE_B.conf"});
    }

    // A stray double quote makes Qt's reader take every later line into one value: the file is copied before
    // anything writes, the keys lost are named once, and the copy holds them.
    void a_damaged_store_is_copied_and_told_once()
    {
        const QByteArray damaged = "[General]\nN_USER_PRESETS=1\nUSER_PRESET0_NAME=My \"layout\n"
                                   "USER_PRESET0_MAP=10,20\nUSER_PRESET0_RPM=1000,2000\nTUNE_DISTANCE_RPM=5000\n";
        QVERIFY(sandbox.write_store(damaged));
        const QString copy = sandbox.store_path() + QStringLiteral(".damaged-2026-12-17");
        QCOMPARE(check_settings_store(*SettingsStore::open(), now),
                 QStringList{"The settings file " + sandbox.store_path()
                             + " is damaged: these keys could not be read: USER_PRESET0_MAP, USER_PRESET0_RPM, "
                               "TUNE_DISTANCE_RPM. A copy of it as it was is kept in " + copy + "."});
        QCOMPARE(bytes_of(copy), damaged);
        // The next start finds the same damage already kept.
        QCOMPARE(check_settings_store(*SettingsStore::open(), now), QStringList());
        // Further damage the same day gets a copy of its own.
        QVERIFY(sandbox.write_store(damaged + "X=\"\nY=1\n"));
        const QStringList told = check_settings_store(*SettingsStore::open(), now);
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().endsWith(copy + "-2."), qPrintable(told.first()));
        QCOMPARE(bytes_of(copy), damaged);
    }

    void a_store_that_keeps_nothing_says_so()
    {
        QVERIFY(QDir().mkpath(sandbox.store_path()));
        QCOMPARE(check_settings_store(*SettingsStore::open(), now),
                 QStringList{"The settings file " + sandbox.store_path()
                             + " is a folder: no change of settings or table layouts will be kept."});
        QVERIFY(QDir(sandbox.store_path()).removeRecursively());
        QVERIFY(QDir(sandbox.store_folder()).removeRecursively());
        QFile blocker(sandbox.store_folder());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QCOMPARE(check_settings_store(*SettingsStore::open(), now),
                 QStringList{"The settings folder " + sandbox.store_folder()
                             + " cannot be written: no change of settings or table layouts will be kept."});
        QVERIFY(QFile::remove(sandbox.store_folder()));
    }
};

QTEST_GUILESS_MAIN(TestSettingsStoreCheck)
#include "test_settings_store_check.moc"
