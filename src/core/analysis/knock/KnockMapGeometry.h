#pragma once

#include "core/tuning/TuneValues.h"

#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include "core/analysis/knock/KnockPoint.h"

#include <QString>
#include <QVector>
#include <QtGlobal>

#include <functional>

// The knock map's fixed scale: MAP 0..120 across the view, RPM 0..8000 down it.

// One grid line with the label drawn right after it.
struct KnockGridLine {
    QLineF line;
    QString label;
    QPointF label_position; // the label's top-left corner
};

// The size a label's text takes where it is drawn.
using KnockLabelMeasure = std::function<QSizeF(const QString &label)>;

// The eleven MAP lines (10..110) followed by the fifteen RPM lines (500..7500) of a view of
// width x height pixels, in the order they are drawn. Each MAP label stands right of its line in the top row,
// each RPM label below its line, right-aligned in the first column, both a few pixels clear of every line
// wherever their cell is large enough to hold them.
QVector<KnockGridLine> knock_grid(qint32 width, qint32 height, const KnockLabelMeasure &measure);

// One knock circle: the rectangle its ellipse is inscribed in, and its tooltip.
struct KnockCircle {
    QRectF rect;
    QString tooltip;
};

// The diameter of the circle for a counter rise of `count`: count / TUNE_KNOCK_COUNT_DIVISOR, limited to twice
// the minimum and maximum radius. A divisor of 0 gives the largest circle.
float knock_circle_diameter(qint32 count, const TuneValues &tune);

// The circle of a knock at (rpm, map) in a view of width x height pixels. A point outside the map is drawn
// at its nearest edge.
KnockCircle knock_circle(qint32 rpm, qint32 map, qint32 count, qint32 width, qint32 height, const TuneValues &tune);

// The circle of a knock from a rise of the knock retard to `degrees`: one pixel of radius per half degree,
// within the same minimum and maximum radius; its tooltip gives the retard in degrees.
KnockCircle knock_retard_circle(qint32 rpm, qint32 map, float degrees, qint32 width, qint32 height,
                                const TuneValues &tune);

// The circle of a knock point in a view of width x height pixels, its tooltip ending in the rule that found it.
KnockCircle knock_point_circle(const KnockPoint &point, qint32 width, qint32 height, const TuneValues &tune);

// A logged RPM or MAP truncated toward zero for the map; values beyond the 32-bit range stick to its ends.
qint32 knock_axis_value(float value);
