#pragma once

#include "core/analysis/KnockPoint.h"
#include "core/tuning/TuneValues.h"

#include <QVector>
#include <QtGlobal>

class QGraphicsScene;

// Draws the knock map into a scene: the grid first, then one translucent circle per knock point, letting the
// event loop run after every circle so the map grows on screen while it is drawn.
class KnockMapPainter final {
public:
    KnockMapPainter(QGraphicsScene &scene, const TuneValues &tune);
    Q_DISABLE_COPY_MOVE(KnockMapPainter)

    // The grid and then the circles of `points`, in list order, for a view of width x height pixels. Events
    // run between the circles and may change `points` meanwhile: every step reads the list afresh and the
    // drawing stops at its end as it is then.
    void draw_knock_map(const QVector<KnockPoint> &points, qint32 width, qint32 height);

    void draw_knock_grid(qint32 width, qint32 height);
    void draw_knock_point(qint32 rpm, qint32 map, qint32 count, qint32 width, qint32 height);

private:
    QGraphicsScene &scene;
    const TuneValues tune; // a copy: a reload while events run cannot change a drawing half way
};
