/*
 * Checks the pixel geometry of a plot with MAP running across and RPM running down: the grid lines
 * and their labels, the size of a circle for a knock count, and the circle's place and tooltip.
 * Text size comes from a function handed to knock_grid, so the expected label positions follow
 * from plain arithmetic instead of a font. Each _data slot fills rows that the slot of the same
 * name then fetches column by column. The full width stands for MAP 120 and the full height for
 * RPM 8000.
 */
#include "core/analysis/knock/KnockMapGeometry.h"
#include "core/tuning/TuneSettings.h"

#include <QTest>

#include <limits>

namespace {

// Labels 8 pixels a digit wide and 14 high.
QSizeF fixed_measure(const QString &label)
{
    return QSizeF(8.0 * label.size(), 14);
}

} // namespace

class TestKnockMapGeometry : public QObject {
    Q_OBJECT

private slots:
    void grid_of_a_600_by_400_view()
    {
        const QVector<KnockGridLine> grid = knock_grid(600, 400, fixed_measure);
        // The 11 vertical lines come first in the vector and the 15 horizontal ones after them, so
        // index 11 is the first RPM line. The view is split into 12 columns of 50 pixels and 16
        // rows of 25, and its outer edges get no line.
        QCOMPARE(grid.size(), 11 + 15);
        for (int i = 1; i <= 11; ++i) {
            const KnockGridLine &line = grid.at(i - 1);
            QCOMPARE(line.line, QLineF(50 * i, 1, 50 * i, 399));
            QCOMPARE(line.label, QString::number(10 * i));
            // 3 right of the line, centred in the 25-pixel top row.
            QCOMPARE(line.label_position, QPointF(50 * i + 3, 5.5));
        }
        for (int j = 1; j <= 15; ++j) {
            const KnockGridLine &line = grid.at(11 + j - 1);
            QCOMPARE(line.line, QLineF(1, 25 * j, 599, 25 * j));
            QCOMPARE(line.label, QString::number(500 * j));
            // Right-aligned 3 left of the first MAP line, centred in the row below its line.
            QCOMPARE(line.label_position, QPointF(47 - 8 * line.label.size(), 25 * j + 5.5));
        }
    }

    // A cell smaller than its label still keeps the label off the view's edges.
    void labels_of_a_tiny_view_stay_off_the_edges()
    {
        const QVector<KnockGridLine> grid = knock_grid(60, 80, fixed_measure);
        // Cells are 5 by 5 pixels here. Centring the 14-high label would give y = (5 - 14) / 2 =
        // -4.5, so it is held at 3.
        QCOMPARE(grid.at(0).label_position, QPointF(8, 3));
        // "7500" is 32 wide and would start at 5 - 3 - 32 = -30, so x is held at 3. Centring would
        // give y = 75 - 4.5 = 70.5, above its own line, so it is held 3 below that line.
        QCOMPARE(grid.at(25).label_position, QPointF(3, 78));
    }

    // The steps are held in single precision, and so is every multiple of them.
    void grid_steps_are_single_precision()
    {
        const QVector<KnockGridLine> grid = knock_grid(1000, 333, fixed_measure);
        // QCOMPARE allows doubles a relative error of only about 1e-12, so steps computed in
        // double precision (916.6666666...) would fail.
        QCOMPARE(grid.at(10).line.x1(), 916.6666870117188); // 11 x float(1000 / 12)
        QCOMPARE(grid.at(6).label_position.x(), 583.3333740234375 + 3);
        QCOMPARE(grid.at(25).line.y1(), 312.1875); // 15 x float(333 / 16)
    }

    void diameter_data()
    {
        QTest::addColumn<qint32>("count");
        QTest::addColumn<double>("divisor");
        QTest::addColumn<double>("min_radius");
        QTest::addColumn<double>("max_radius");
        QTest::addColumn<float>("diameter");
        // The diameter is count / divisor, held between twice the two radii: 784 / 98 = 8 and 2744
        // / 98 = 28 are the exact edges.
        QTest::newRow("one count: minimum") << 1 << 98.0 << 4.0 << 14.0 << 8.0f;
        QTest::newRow("784: still minimum") << 784 << 98.0 << 4.0 << 14.0 << 8.0f;
        QTest::newRow("785: in between, as float") << 785 << 98.0 << 4.0 << 14.0 << float(785 / 98.0);
        QTest::newRow("2744: maximum") << 2744 << 98.0 << 4.0 << 14.0 << 28.0f;
        QTest::newRow("5000: maximum") << 5000 << 98.0 << 4.0 << 14.0 << 28.0f;
        // Dividing by 0.0 gives an infinity with the sign of the count, which then lands on one of
        // the bounds.
        QTest::newRow("zero divisor: maximum") << 3 << 0.0 << 4.0 << 14.0 << 28.0f;
        QTest::newRow("zero divisor, wrapped count: minimum") << -3 << 0.0 << 4.0 << 14.0 << 8.0f;
        // The bounds are 10 below and 6 above. The upper one is tested first: 20 and 8 exceed 6
        // and become 6, while 4 does not and is raised to 10. Swapping the tests would turn 8 into
        // 10.
        QTest::newRow("bounds crossed, above the upper") << 20 << 1.0 << 5.0 << 3.0 << 6.0f;
        QTest::newRow("bounds crossed, between them") << 8 << 1.0 << 5.0 << 3.0 << 6.0f;
        QTest::newRow("bounds crossed, below both") << 4 << 1.0 << 5.0 << 3.0 << 10.0f;
    }

    void diameter()
    {
        QFETCH(qint32, count);
        QFETCH(double, divisor);
        QFETCH(double, min_radius);
        QFETCH(double, max_radius);
        QFETCH(float, diameter);
        TuneValues tune;
        tune.knock_count_divisor = divisor;
        tune.min_knock_circle_radius = min_radius;
        tune.max_knock_circle_radius = max_radius;
        QCOMPARE(knock_circle_diameter(count, tune), diameter);
    }

    void circle_data()
    {
        QTest::addColumn<qint32>("rpm");
        QTest::addColumn<qint32>("map");
        QTest::addColumn<qint32>("count");
        QTest::addColumn<qint32>("width");
        QTest::addColumn<qint32>("height");
        QTest::addColumn<QRectF>("rect");
        // MAP 60 of 120 is x = 300 and RPM 4000 of 8000 is y = 200; the corner lies half the
        // diameter of 8 before both.
        QTest::newRow("middle of the map") << 4000 << 60 << 98 << 600 << 400 << QRectF(296, 196, 8, 8);
        QTest::newRow("largest circle") << 4000 << 60 << 5000 << 600 << 400 << QRectF(286, 186, 28, 28);
        // The corner is held between 1 and the view size less 1, while the circle keeps its
        // diameter.
        QTest::newRow("MAP beyond full scale") << 4000 << 130 << 98 << 600 << 400 << QRectF(599, 196, 8, 8);
        QTest::newRow("RPM beyond full scale") << 9000 << 60 << 98 << 600 << 400 << QRectF(296, 399, 8, 8);
        QTest::newRow("origin") << 0 << 0 << 98 << 600 << 400 << QRectF(1, 1, 8, 8);
        QTest::newRow("negative values") << -500 << -10 << 98 << 600 << 400 << QRectF(1, 1, 8, 8);
        QTest::newRow("not on whole pixels") << 2999 << 99 << 98 << 600 << 400 << QRectF(491, 145.95, 8, 8);
        // Width and height are limited to W - d - 1 and H - d - 1, even below 1.
        QTest::newRow("view too small for the circle") << 100 << 50 << 98 << 12 << 9 << QRectF(1, 1, 3, 0);
    }

    void circle()
    {
        QFETCH(qint32, rpm);
        QFETCH(qint32, map);
        QFETCH(qint32, count);
        QFETCH(qint32, width);
        QFETCH(qint32, height);
        QFETCH(QRectF, rect);
        QCOMPARE(knock_circle(rpm, map, count, width, height, default_tune_values()).rect, rect);
    }

    void tooltip_names_count_rpm_and_map()
    {
        QCOMPARE(knock_circle(2450, 87, 3, 600, 400, default_tune_values()).tooltip,
                 QStringLiteral("Knock count = 3\nRPM = 2450\nMAP = 87"));
        QCOMPARE(knock_circle(4000, 60, 98, 600, 400, default_tune_values()).tooltip,
                 QStringLiteral("Knock count = 98\nRPM = 4000\nMAP = 60"));
    }

    void axis_values_truncate_toward_zero_data()
    {
        QTest::addColumn<float>("value");
        QTest::addColumn<qint32>("truncated");
        QTest::newRow("RPM") << 2999.9f << 2999;
        QTest::newRow("MAP") << 99.99f << 99;
        QTest::newRow("negative") << -5.7f << -5;
        // A plain cast of such a float to qint32 is undefined in C++, so the limits, and 0 for
        // NaN, need explicit handling.
        QTest::newRow("beyond the top") << 3e9f << std::numeric_limits<qint32>::max();
        QTest::newRow("beyond the bottom") << -3e9f << std::numeric_limits<qint32>::min();
        QTest::newRow("not a number") << std::numeric_limits<float>::quiet_NaN() << 0;
    }

    void axis_values_truncate_toward_zero()
    {
        QFETCH(float, value);
        QFETCH(qint32, truncated);
        QCOMPARE(knock_axis_value(value), truncated);
    }
};

QTEST_GUILESS_MAIN(TestKnockMapGeometry)
#include "test_knock_map_geometry.moc"
