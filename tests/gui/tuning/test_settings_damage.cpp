#include "gui/analysis/AnalysisWindow.h"
#include "gui/main/LogFileDialog.h"
#include "gui/main/MainWindow.h"
#include "support/ModalAnswerer.h"
#include "support/SettingsSandbox.h"
#include "support/WarningCollector.h"
#include "support/WidgetLookup.h"
#include "core/tuning/SettingsStore.h"
#include "core/tuning/TuneSettings.h"
#include "gui/tuning/AdvancedSettingsWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSettings>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <memory>

namespace {

// The whole literal, NULs included.
template <int N>
QByteArray raw(const char (&bytes)[N])
{
    return QByteArray(bytes, N - 1);
}

const QByteArray log_text = [] {
    QByteArray text = "Time,Engine Speed,MAP,Left BLM,Right BLM,Left INT,Right INT,Knock,Coolant Temp,TPS%,"
                      "Closed Loop,PE\n";
    for (int i = 0; i < 400; ++i) {
        text += QByteArray::number(i) + ',' + QByteArray::number(800 + 200 * (i % 6)) + ','
            + QByteArray::number(30 + 10 * (i / 6 % 5)) + ',' + QByteArray::number(118 + i % 21) + ','
            + QByteArray::number(140 - i % 17) + ",128,128," + QByteArray::number(i / 9) + ",85,5,1,0\n";
    }
    return text;
}();

// A user's preset among damage that the store cannot parse.
const QByteArray kept_preset = "[General]\nN_USER_PRESETS=1\nUSER_PRESET0_NAME=Kept\nUSER_PRESET0_MAP=10,20\n"
                               "USER_PRESET0_RPM=1000,2000\n";
const QByteArray garbage_lines = raw("\x01\x02garbage\xff\xfe\n[[[\n\0\x01=\xff\nx==y\n=5\n[General]\n");

// Sets or clears the immutable flag, which keeps even root from writing a file. False where the file system
// or the user's rights do not allow it.
bool set_immutable(const QString &path, bool on)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

} // namespace

// A damaged or unwritable settings store: the program starts, analyses, shows its settings and makes layouts,
// reading what it cannot use as a missing or non-numeric value, and keeps what the user did not change.
class TestSettingsDamage : public QObject {
    Q_OBJECT

    SettingsSandbox sandbox;
    QTemporaryDir dir;
    QString log_path;
    QStringList baseline_table;
    std::unique_ptr<MainWindow> window;
    QStringList warnings;

    static QVariant stored(const char *key)
    {
        return SettingsStore::open()->value(QLatin1String(key));
    }

    void start()
    {
        WarningCollector collector;
        window = std::make_unique<MainWindow>();
        // Qt names a stored value it cannot load; that is the damage under test, not a fault of the forms.
        for (const QString &message : collector.messages()) {
            if (!message.startsWith(QLatin1String("QVariant::load: ")))
                warnings.append(message);
        }
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    // False when the run does not end.
    bool add_log_and_run()
    {
        LogFileDialog::chooser = [this](const LogFileRequest &) { return QStringList{log_path}; };
        QTest::mouseClick(find_widget<QPushButton>(window.get(), "add_log_button"), Qt::LeftButton);
        QSignalSpy finished(top_level_window<AnalysisWindow>(), &AnalysisWindow::run_finished);
        QTest::mouseClick(find_widget<QPushButton>(window.get(), "process_logs_button"), Qt::LeftButton);
        return finished.wait(60000);
    }

    static QStringList table_texts()
    {
        auto *table = find_widget<QTableWidget>(top_level_window<AnalysisWindow>(), "trim_table");
        QStringList texts;
        for (int row = 0; row < table->rowCount(); ++row) {
            for (int column = 0; column < table->columnCount(); ++column)
                texts.append(table->item(row, column) ? table->item(row, column)->text() : QString());
        }
        return texts;
    }

    // The value each row of the Advanced Settings window shows, by key.
    QHash<QString, double> shown_settings()
    {
        QTest::mouseClick(find_widget<QPushButton>(window.get(), "advanced_settings_button"), Qt::LeftButton);
        auto *settings = top_level_window<AdvancedSettingsWindow>();
        if (!settings->isVisible())
            qFatal("Advanced Settings did not open");
        QHash<QString, double> shown;
        for (QWidget *row : settings->findChildren<QWidget *>(QStringLiteral("setting_row"))) {
            shown.insert(row->findChild<QLabel *>(QStringLiteral("key_label"))->text(),
                         row->findChild<QDoubleSpinBox *>(QStringLiteral("value_box"))->value());
        }
        return shown;
    }

    static QStringList layout_entries()
    {
        auto *box = find_widget<QComboBox>(top_level_window<AnalysisWindow>(), "table_layout_box");
        QStringList entries;
        for (int index = 0; index < box->count(); ++index)
            entries.append(box->itemText(index));
        return entries;
    }

    static QString selected_layout()
    {
        return find_widget<QComboBox>(top_level_window<AnalysisWindow>(), "table_layout_box")->currentText();
    }

    // "New..." in the analysis window, with a small layout typed into the editor and saved.
    static void create_layout(const QString &name)
    {
        ModalAnswerer answerer;
        answerer.answer_next([name](QWidget *dialog) {
            QTest::keyClicks(dialog->findChild<QLineEdit *>(QStringLiteral("name_field")), name);
            for (const char *list_name : {"map_list", "rpm_list"}) {
                auto *list = dialog->findChild<QTableWidget *>(QLatin1String(list_name));
                list->setItem(0, 0, new QTableWidgetItem(QStringLiteral("10")));
                list->setItem(1, 0, new QTableWidgetItem(QStringLiteral("2000")));
            }
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("save_button")), Qt::LeftButton);
            if (dialog->isVisible())
                dialog->close();
        });
        QTest::mouseClick(find_widget<QPushButton>(top_level_window<AnalysisWindow>(), "new_layout_button"),
                          Qt::LeftButton);
        QCOMPARE(answerer.answered(), 1);
    }

    static const QStringList &builtin_layouts()
    {
        static const QStringList names{"$EE : Lower VE Table (400-2000RPM)", "$EE : Upper VE Table (2000-7000RPM)",
                                       "$0D : Main VE Table", "$61 : Main VE Table", "$Generic : Default",
                                       "$Generic : Engine Load (%)", "$Generic : MAF per Revolution (mg/rev)"};
        return names;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        log_path = dir.filePath("drive.csv");
        QFile file(log_path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(log_text);
        file.close();
        // What a clean store gives.
        start();
        QVERIFY(add_log_and_run());
        baseline_table = table_texts();
        QVERIFY(baseline_table.count(QStringLiteral("---")) < baseline_table.size());
        window.reset();
    }

    void cleanup()
    {
        window.reset();
        QCOMPARE(warnings, QStringList());
        warnings.clear();
        // Make the store writable again, then empty it, so nothing left pending in memory reaches the next test.
        set_immutable(sandbox.store_path(), false);
        if (QFileInfo(sandbox.store_path()).isFile())
            QFile::setPermissions(sandbox.store_path(), QFile::ReadOwner | QFile::WriteOwner);
        if (QFileInfo(sandbox.store_path()).isDir())
            QVERIFY(QDir(sandbox.store_path()).removeRecursively());
        if (QFileInfo(sandbox.store_folder()).isFile())
            QVERIFY(QFile::remove(sandbox.store_folder()));
        sandbox.clear();
    }

    void unreadable_store_starts_with_defaults_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("user_layouts");
        QRandomGenerator random(4711);
        QByteArray noise(4096, Qt::Uninitialized);
        random.fillRange(reinterpret_cast<quint32 *>(noise.data()), noise.size() / 4);
        QTest::newRow("random bytes") << noise << QStringList{};
        // Damage before the preset; what follows an odd double quote would be taken into its value.
        QTest::newRow("a preset among damage") << garbage_lines + kept_preset + noise << QStringList{"Kept"};
    }

    // Whatever cannot be read is missing: the settings start at their defaults, the analysis uses them, and a
    // preset that could be read survives the session beside the new one.
    void unreadable_store_starts_with_defaults()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, user_layouts);
        QVERIFY(sandbox.write_store(bytes));
        start();
        QVERIFY(add_log_and_run());
        QCOMPARE(table_texts(), baseline_table);
        const QHash<QString, double> shown = shown_settings();
        QCOMPARE(shown.size(), tune_setting_table().size());
        for (const TuneSetting &setting : tune_setting_table()) {
            QCOMPARE(shown.value(setting.key), setting.default_value);
            QCOMPARE(SettingsStore::open()->value(setting.key).toDouble(), setting.default_value);
        }
        QCOMPARE(layout_entries(), user_layouts + builtin_layouts());
        create_layout(QStringLiteral("Mine"));
        QCOMPARE(selected_layout(), QStringLiteral("Mine"));

        window.reset();
        start();
        QCOMPARE(layout_entries(), user_layouts + QStringList{"Mine"} + builtin_layouts());
    }

    void values_that_are_not_numbers_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("key");
        QTest::addColumn<double>("shown");
        QTest::addColumn<bool>("kept");
        QTest::newRow("bytes") << QByteArray("TUNE_DISTANCE_RPM=@ByteArray(xyz)") << "TUNE_DISTANCE_RPM" << 0.0001 << false;
        QTest::newRow("list") << QByteArray("TUNE_INTERPOLATOR_SLOPE=1, 2") << "TUNE_INTERPOLATOR_SLOPE" << 0.0001 << false;
        QTest::newRow("nan") << QByteArray("TUNE_INTERPOLATOR_GAIN=nan") << "TUNE_INTERPOLATOR_GAIN" << 0.0 << true;
        QTest::newRow("-inf") << QByteArray("TUNE_VISUAL_LEAN_TRIM=-inf") << "TUNE_VISUAL_LEAN_TRIM" << 0.0 << true;
        QTest::newRow("overflow") << QByteArray("TUNE_MINIMUM_RECORDS=1e999") << "TUNE_MINIMUM_RECORDS" << 0.0 << true;
        QTest::newRow("decimal comma") << QByteArray("TUNE_DISTANCE_MAP=\"118,3\"") << "TUNE_DISTANCE_MAP" << 0.0001
                                       << false;
        // A value Qt cannot load at all is no value: the default is shown and written.
        QTest::newRow("broken variant") << QByteArray("TUNE_INTEGRATOR_MAX=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x1b)")
                                        << "TUNE_INTEGRATOR_MAX" << 135.0 << false;
        QTest::newRow("blanks around") << QByteArray("TUNE_INTEGRATOR_MIN=\" 66.5 \"") << "TUNE_INTEGRATOR_MIN" << 66.5
                                       << false;
    }

    // A stored value that is not a number shows as 0 and stays in the store as it was, unless 0 is outside the
    // setting's range: then it shows and is written at the range's limit. The run reads what is shown and never
    // shows a number that is not finite.
    void values_that_are_not_numbers()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, key);
        QFETCH(double, shown);
        QFETCH(bool, kept);
        QVERIFY(sandbox.write_store(garbage_lines + "[General]\n" + line + "\n"));
        const QVariant before = SettingsStore::open()->value(key);
        start();
        QCOMPARE(shown_settings().value(key), shown);
        QVERIFY(add_log_and_run());
        for (const QString &cell : table_texts())
            QVERIFY2(!cell.contains(QLatin1String("nan")) && !cell.contains(QLatin1String("inf")), qPrintable(cell));
        window.reset();
        const QVariant after = SettingsStore::open()->value(key);
        if (kept)
            QCOMPARE(after, before);
        else
            QCOMPARE(after.toDouble(), shown);
    }

    void damaged_preset_count_data()
    {
        QTest::addColumn<QByteArray>("count");
        QTest::addColumn<int>("listed");
        QTest::newRow("beyond 64 bits") << QByteArray("99999999999999999999") << 1000;
        QTest::newRow("beyond 32 bits") << QByteArray("99999999999") << 1000;
        QTest::newRow("thousands") << QByteArray("5000") << 1000;
        QTest::newRow("negative") << QByteArray("-3") << 0;
        QTest::newRow("word") << QByteArray("many") << 0;
        QTest::newRow("nan") << QByteArray("nan") << 0;
    }

    // The list is held to a thousand presets at most; preset 0 stays as stored, its axis written by hand
    // without quotes included, and a new layout can still be made and is selected.
    void damaged_preset_count()
    {
        QFETCH(QByteArray, count);
        QFETCH(int, listed);
        QVERIFY(sandbox.write_store("[General]\nN_USER_PRESETS=" + count
                                    + "\nUSER_PRESET0_NAME=Kept\nUSER_PRESET0_MAP=10, 20\n"));
        const QVariant map_before = stored("USER_PRESET0_MAP");
        start();
        QVERIFY(add_log_and_run());
        const QStringList entries = layout_entries();
        QCOMPARE(entries.size(), listed + builtin_layouts().size());
        if (listed > 0) {
            QCOMPARE(entries.first(), QStringLiteral("Kept"));
            find_widget<QComboBox>(top_level_window<AnalysisWindow>(), "table_layout_box")->setCurrentIndex(0);
            auto *table = find_widget<QTableWidget>(top_level_window<AnalysisWindow>(), "trim_table");
            QCOMPARE(table->columnCount(), 2);
            QCOMPARE(table->horizontalHeaderItem(1)->text(), QStringLiteral("20"));
        }
        create_layout(QStringLiteral("Mine"));
        QCOMPARE(selected_layout(), QStringLiteral("Mine"));
        window.reset();
        // With no preset counted, number 0 is free and the new layout takes it.
        QCOMPARE(stored("USER_PRESET0_MAP"), listed > 0 ? map_before : QVariant(QStringLiteral("10,2000")));
    }

    void unwritable_store_data()
    {
        QTest::addColumn<QString>("obstacle");
        QTest::newRow("read-only file") << "read-only";
        QTest::newRow("store folder is a file") << "folder is a file";
        QTest::newRow("store file is a folder") << "file is a folder";
    }

    // Writes are lost, but the session works as with a writable store: the defaults the settings window sets
    // reach the analysis, and a new layout is listed and selected. A read-only file is never changed.
    void unwritable_store()
    {
        QFETCH(QString, obstacle);
        if (obstacle == "read-only") {
            QVERIFY(sandbox.write_store(kept_preset));
            QVERIFY(QFile::setPermissions(sandbox.store_path(),
                                          QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
            QFile probe(sandbox.store_path());
            if (probe.open(QIODevice::Append) && !set_immutable(sandbox.store_path(), true))
                QSKIP("this user can write a read-only file here");
        } else if (obstacle == "folder is a file") {
            QVERIFY(QDir(sandbox.store_folder()).removeRecursively());
            QFile file(sandbox.store_folder());
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else {
            QVERIFY(QDir().mkpath(sandbox.store_path()));
        }
        const QByteArray before = sandbox.store_bytes();

        start();
        QVERIFY(add_log_and_run());
        QCOMPARE(table_texts(), baseline_table);
        const QHash<QString, double> shown = shown_settings();
        for (const TuneSetting &setting : tune_setting_table())
            QCOMPARE(shown.value(setting.key), setting.default_value);
        const QStringList user_layouts = obstacle == "read-only" ? QStringList{"Kept"} : QStringList{};
        QCOMPARE(layout_entries(), user_layouts + builtin_layouts());
        create_layout(QStringLiteral("Mine"));
        QCOMPARE(selected_layout(), QStringLiteral("Mine"));
        QCOMPARE(layout_entries(), user_layouts + QStringList{"Mine"} + builtin_layouts());
        window.reset();
        QCOMPARE(sandbox.store_bytes(), before);
    }
};

QTEST_MAIN(TestSettingsDamage)
#include "test_settings_damage.moc"
