#include "gui/analysis/KnockMapPainter.h"
#include "support/SceneItems.h"
#include "core/tuning/TuneSettings.h"

#include <QGraphicsEllipseItem>
#include <QGraphicsScene>
#include <QTest>

Q_DECLARE_METATYPE(QVector<KnockPoint>)

namespace {

QString tooltip(int count, int rpm, int map)
{
    return QStringLiteral("Knock count = %1\nRPM = %2\nMAP = %3").arg(count).arg(rpm).arg(map);
}

} // namespace

class TestKnockMapPainter : public QObject {
    Q_OBJECT

private slots:
    // The events that run after a circle may bring a new run's points; the drawing goes on with the list as
    // it is then and stops at its end, without touching the list it started with.
    void drawing_follows_the_list_as_events_change_it_data()
    {
        QTest::addColumn<QVector<KnockPoint>>("replacement");
        QTest::addColumn<QStringList>("tooltips");
        const QVector<KnockPoint> longer = {{1000, 20, 1}, {2000.5f, 40.9f, 2}, {3000, 60, 3}};
        QTest::newRow("emptied") << QVector<KnockPoint>() << QStringList{tooltip(5, 1500, 30)};
        QTest::newRow("grown") << longer
                               << QStringList{tooltip(5, 1500, 30), tooltip(2, 2000, 40), tooltip(3, 3000, 60)};
        QTest::newRow("replaced") << QVector<KnockPoint>{{4000, 80, 7}, {5000, 90, 8}}
                                  << QStringList{tooltip(5, 1500, 30), tooltip(8, 5000, 90)};
    }

    void drawing_follows_the_list_as_events_change_it()
    {
        QFETCH(QVector<KnockPoint>, replacement);
        QFETCH(QStringList, tooltips);
        QVector<KnockPoint> points = {{1500, 30, 5}, {6000, 100, 9}};
        QGraphicsScene scene;
        QObject context;
        // Runs in the event processing after the first circle.
        QMetaObject::invokeMethod(&context, [&] { points = replacement; }, Qt::QueuedConnection);

        KnockMapPainter(scene, default_tune_values()).draw_knock_map(points, 600, 400);

        QCOMPARE(circle_tooltips(scene), tooltips);
        QCOMPARE(scene.items().size(), 11 * 2 + 15 * 2 + tooltips.size());
    }
};

QTEST_MAIN(TestKnockMapPainter)
#include "test_knock_map_painter.moc"
