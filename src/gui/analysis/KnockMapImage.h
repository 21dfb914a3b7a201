#pragma once

#include <QSize>
#include <QString>

#include "core/common/Failure.h"

class QGraphicsScene;

// The drawn knock map as a file: SVG when the file name ends in ".svg", else PNG, of the view's size.
// Nothing when it was written, else why not.
Outcome save_knock_map_image(QGraphicsScene &scene, QSize size, const QString &path);
