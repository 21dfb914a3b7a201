#pragma once

#include "core/analysis/knock/KnockMapGeometry.h"
#include "core/analysis/knock/KnockPoint.h"
#include "core/tuning/TuneValues.h"

#include <QVector>
#include <QtGlobal>

class QGraphicsScene;

// Draws the knock map into a scene: the grid first, then one translucent circle per knock point.
class KnockMapPainter final {
public:
    KnockMapPainter(QGraphicsScene &scene, const TuneValues &tune);
    Q_DISABLE_COPY_MOVE(KnockMapPainter)

    // The grid and then the circles of `points`, in list order, for a view of width x height pixels.
    void draw_knock_map(const QVector<KnockPoint> &points, qint32 width, qint32 height);

    void draw_knock_grid(qint32 width, qint32 height);

private:
    void draw_circle(const KnockCircle &circle);

    QGraphicsScene &scene;
    const TuneValues tune;
};
