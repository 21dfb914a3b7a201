#include "gui/analysis/KnockMapPainter.h"
#include "support/SceneItems.h"
#include "core/tuning/TuneSettings.h"

#include <QGraphicsEllipseItem>
#include <QGraphicsScene>
#include <QTest>

namespace {

QString tooltip(int count, int rpm, int map)
{
    return QStringLiteral("Knock count = %1\nRPM = %2\nMAP = %3\nFound by: counter rise").arg(count).arg(rpm).arg(map);
}

} // namespace

class TestKnockMapPainter : public QObject {
    Q_OBJECT

private slots:
    // Every point becomes a circle over the grid, in list order, and no event runs while the map is drawn: the
    // drawing cannot be disturbed half way.
    void draws_every_point_without_running_events()
    {
        const QVector<KnockPoint> points = {{1500, 30, 5}, {2000.5f, 40.9f, 2}, {6000, 100, 9}};
        QGraphicsScene scene;
        QObject context;
        bool event_ran = false;
        QMetaObject::invokeMethod(&context, [&] { event_ran = true; }, Qt::QueuedConnection);

        KnockMapPainter(scene, default_tune_values()).draw_knock_map(points, 600, 400);

        QVERIFY(!event_ran);
        QCOMPARE(circle_tooltips(scene),
                 (QStringList{tooltip(5, 1500, 30), tooltip(2, 2000, 40), tooltip(9, 6000, 100)}));
        QCOMPARE(scene.items().size(), 11 * 2 + 15 * 2 + points.size());
    }
};

QTEST_MAIN(TestKnockMapPainter)
#include "test_knock_map_painter.moc"
