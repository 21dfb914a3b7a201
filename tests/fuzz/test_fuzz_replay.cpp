/*
 * Feeds stored input files to the fuzz targets as ordinary Qt tests. replay_data makes one row per
 * file, holding the target's index and the path, and replay reads the bytes and hands them to that
 * target. A separate test requires a seed file for every target, because an empty folder would
 * merely yield fewer rows.
 */
#include "targets/FuzzTargets.h"

#include <QDir>
#include <QFile>
#include <QTest>

// Replays the seed corpus and every input a fuzzer ever crashed on through the fuzz targets, so a fault once
// found stays found by the normal suite, sanitizers included.
class TestFuzzReplay : public QObject {
    Q_OBJECT

private slots:
    void replay_data()
    {
        QTest::addColumn<int>("target");
        QTest::addColumn<QString>("path");
        const QDir root(QStringLiteral(KORVANE_FUZZ_DIR));
        const auto &targets = fuzz_targets();
        for (int t = 0; t < int(targets.size()); ++t) {
            const QString name = QString::fromLatin1(targets[t].name);
            for (const char *folder : {"corpus", "regressions"}) {
                const QDir dir(root.filePath(QLatin1String(folder) + QLatin1Char('/') + name));
                // A folder that does not exist lists as empty, so a target without regressions
                // needs no special case.
                for (const QString &file : dir.entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name)) {
                    if (file.startsWith(QLatin1Char('.')))
                        continue;
                    const QByteArray row = (name + QLatin1Char('/') + QLatin1String(folder) + QLatin1Char('/') + file).toUtf8();
                    QTest::newRow(row.constData()) << t << dir.filePath(file);
                }
            }
        }
    }

    void replay()
    {
        QFETCH(int, target);
        QFETCH(QString, path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray input = file.readAll();
        // Nothing is compared afterwards: the row passes if the call returns, while a crash or a
        // sanitizer abort ends the test program.
        fuzz_targets()[target].run(reinterpret_cast<const std::uint8_t *>(input.constData()), std::size_t(input.size()));
    }

    void every_target_has_a_seed_corpus()
    {
        const QDir root(QStringLiteral(KORVANE_FUZZ_DIR));
        for (const FuzzTarget &target : fuzz_targets()) {
            const QDir corpus(root.filePath(QStringLiteral("corpus/") + QLatin1String(target.name)));
            QVERIFY2(!corpus.entryList(QDir::Files).isEmpty(), target.name);
        }
    }
};

QTEST_GUILESS_MAIN(TestFuzzReplay)
#include "test_fuzz_replay.moc"
