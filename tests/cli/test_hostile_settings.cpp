#include "support/CliRunner.h"
#include "support/FixtureFolder.h"
#include "support/OddReadingsLog.h"
#include "support/SettingsSandbox.h"
#include "support/StoreTwoCellLayout.h"
#include "core/tuning/SettingsStore.h"
#include "core/tuning/TuneSettings.h"

#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <cmath>

namespace {

using Values = QHash<QString, QString>;

// Every setting holding the same text.
Values every_setting(const QString &text)
{
    Values values;
    for (const TuneSetting &setting : tune_setting_table())
        values.insert(setting.key, text);
    return values;
}

// Whether the analysis can use the stored text as it is: a number inside the setting's range.
bool usable(const TuneSetting &setting, const QString &text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    const double rounded = QString::number(value, 'f', 4).toDouble(); // as the settings window rounds
    return ok && std::isfinite(value) && setting.lowest <= rounded && rounded <= setting.highest;
}

const QRegularExpression not_finite_text(QStringLiteral("nan|inf"), QRegularExpression::CaseInsensitiveOption);

} // namespace

// Tuning values no analysis can use, stored by hand: whatever korvane-cli prints holds only finite numbers, and
// every key the run could not use as stored is named on stderr, quiet or not.
class TestHostileSettings : public QObject {
    Q_OBJECT

    SettingsSandbox sandbox;
    FixtureFolder dir;
    const CliRunner cli{QStringLiteral(KORVANE_CLI_PATH), sandbox.folder()};
    QString log_path;
    QString table_path;

private slots:
    void initTestCase()
    {
        log_path = dir.write("odd.csv", odd_readings_log());
        table_path = dir.write("ve.txt", "50\t60\n70\t80\n");
    }

    void init()
    {
        sandbox.clear();
        store_two_cell_layout();
    }

    void only_finite_numbers_are_written_data()
    {
        QTest::addColumn<Values>("stored");
        for (const char *text : {"0", "nan", "inf", "-inf", "1e-300", "-1e300", "1e300"})
            QTest::newRow(qPrintable(QStringLiteral("every setting ") + text)) << every_setting(text);
        for (const char *key :
             {"TUNE_DISTANCE_RPM", "TUNE_DISTANCE_MAP", "TUNE_INTERPOLATOR_SLOPE", "TUNE_KNOCK_COUNT_DIVISOR"}) {
            for (const char *text : {"0", "nan", "-5"})
                QTest::newRow(qPrintable(QString::fromLatin1(key) + '=' + text)) << Values{{key, text}};
        }
        QTest::newRow("sane values") << Values{{"TUNE_DISTANCE_RPM", "5000"}, {"TUNE_INTERPOLATOR_SLOPE", "0.1"}};
    }

    void only_finite_numbers_are_written()
    {
        QFETCH(Values, stored);
        {
            const auto store = SettingsStore::open();
            for (auto entry = stored.cbegin(); entry != stored.cend(); ++entry)
                store->setValue(entry.key(), entry.value());
        }
        const QStringList base{"--layout", "Two cells", "--no-steady-state", log_path};
        const QVector<QStringList> runs{
            {"--cells"}, {"--cells", "--method", "strict"}, {"--cells", "--method", "loose"}, {"--records"}, {},
            {"--apply-to", table_path}, {"--knock"}, {"--quiet", "--cells"}};
        QStringList errors;
        for (const QStringList &run : runs) {
            const CliRunner::Result result = cli.run(run + base);
            const QString what = run.join(' ');
            QVERIFY2(result.status == 0 || (result.status == 1 && run.contains("--apply-to")),
                     qPrintable(what + '\n' + result.err));
            QVERIFY2(!result.out.contains(not_finite_text), qPrintable(what + '\n' + result.out));
            errors.append(result.err);
        }
        for (const TuneSetting &setting : tune_setting_table()) {
            if (!stored.contains(setting.key))
                continue;
            const bool named = std::all_of(errors.cbegin(), errors.cend(),
                                           [&](const QString &err) { return err.contains(setting.key); });
            QVERIFY2(named == !usable(setting, stored.value(setting.key)), qPrintable(setting.key));
        }
    }

    void set_refuses_what_is_not_a_number_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("nan") << "nan";
        QTest::newRow("inf") << "inf";
        QTest::newRow("overflow") << "1e999";
        QTest::newRow("word") << "fast";
    }

    void set_refuses_what_is_not_a_number()
    {
        QFETCH(QString, text);
        const CliRunner::Result result = cli.run({"--set", "TUNE_DISTANCE_RPM=" + text, log_path});
        QCOMPARE(result.status, 2);
        QVERIFY(result.out.isEmpty());
        QVERIFY2(result.err.startsWith("korvane-cli: --set: TUNE_DISTANCE_RPM needs a finite number: " + text),
                 qPrintable(result.err));
    }

    // A value --set gives outside the setting's range is held at the limit, and said so.
    void set_holds_a_value_out_of_range()
    {
        const CliRunner::Result result =
            cli.run({"--quiet", "--cells", "--set", "TUNE_DISTANCE_RPM=0", "--layout", "Two cells", log_path});
        QCOMPARE(result.status, 0);
        QCOMPARE(result.err,
                 QStringLiteral("TUNE_DISTANCE_RPM is 0, outside its range 0.0001 to 10000: 0.0001 is used.\n"));
        QVERIFY(!result.out.contains(not_finite_text));
    }

    // A reading beyond a float's range makes no trim vector and no knock point; the analysis log counts them:
    // the record with a MAP of 1e39 loses its vector and its knock point, the one with a BLM of 1e39 its vector.
    void readings_beyond_any_number_are_skipped_and_counted()
    {
        const CliRunner::Result result = cli.run({"--knock", "--no-steady-state", "--layout", "Two cells", log_path});
        QCOMPARE(result.status, 0);
        QVERIFY(!result.out.contains(not_finite_text));
        QVERIFY2(result.err.contains(
                     "Skipped 3 trim vectors and knock points with readings beyond any finite number.\n"),
                 qPrintable(result.err));
    }
};

QTEST_GUILESS_MAIN(TestHostileSettings)
#include "test_hostile_settings.moc"
