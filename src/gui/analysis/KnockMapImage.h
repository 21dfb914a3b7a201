#pragma once

#include <QSize>
#include <QString>

class QGraphicsScene;

// The drawn knock map as a file: SVG when the file name ends in ".svg", else PNG, of the view's size.
// The message for the user when it could not be written, else an empty text.
QString save_knock_map_image(QGraphicsScene &scene, QSize size, const QString &path);
