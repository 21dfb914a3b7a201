/*
 * Turns the grid lines and circles computed by the knock map geometry into items of a graphics
 * scene. Nothing is cleared first, so a redraw into a used scene adds to what is there.
 */
#include "gui/analysis/KnockMapPainter.h"

#include "core/analysis/knock/KnockMapGeometry.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QGraphicsEllipseItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QPen>

// The scene is held by reference and must outlive the painter; the tune is copied, so later
// changes to the caller's values do not reach the circles.
KnockMapPainter::KnockMapPainter(QGraphicsScene &scene, const TuneValues &tune)
    : scene(scene)
    , tune(tune)
{
}

void KnockMapPainter::draw_knock_map(const QVector<KnockPoint> &points, qint32 width, qint32 height)
{
    // Items of equal depth stack in the order they were added, so the grid has to come first to
    // lie beneath the circles.
    draw_knock_grid(width, height);
    for (const KnockPoint &point : points)
        draw_circle(knock_point_circle(point, width, height, tune));
}

void KnockMapPainter::draw_knock_grid(qint32 width, qint32 height)
{
    // The geometry needs label sizes to place the labels, so it gets this callback, which measures
    // with the same item class that addSimpleText creates.
    const auto measure = [](const QString &label) { return QGraphicsSimpleTextItem(label).boundingRect().size(); };
    for (const KnockGridLine &grid_line : knock_grid(width, height, measure)) {
        scene.addLine(grid_line.line, QPen());
        scene.addSimpleText(grid_line.label, QFont())->setPos(grid_line.label_position);
    }
}

void KnockMapPainter::draw_circle(const KnockCircle &circle)
{
    QGraphicsEllipseItem *ellipse = scene.addEllipse(circle.rect, QPen(), QBrush());
    ellipse->setBrush(QBrush(QColor(200, 0, 0, 180)));
    ellipse->setToolTip(circle.tooltip);
}
