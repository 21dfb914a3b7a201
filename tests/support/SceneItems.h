#pragma once

#include <QGraphicsEllipseItem>
#include <QGraphicsScene>
#include <QStringList>

// The tooltips of a scene's circles, from the first drawn to the last.
inline QStringList circle_tooltips(const QGraphicsScene &scene)
{
    QStringList tooltips;
    for (const QGraphicsItem *item : scene.items(Qt::AscendingOrder)) {
        if (item->type() == QGraphicsEllipseItem::Type)
            tooltips.append(item->toolTip());
    }
    return tooltips;
}
