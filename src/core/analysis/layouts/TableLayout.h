#pragma once

#include <QString>
#include <QVector>

// The grid of a trim table: MAP and RPM breakpoints, and whether MAP runs down the rows (flipped).
struct TableLayout {
    QVector<qint32> map_axis;
    QVector<qint32> rpm_axis;
    QString name;
    bool flipped = false;
    qint32 user_index = -1; // the stored user preset number; -1 for a built-in layout
};
