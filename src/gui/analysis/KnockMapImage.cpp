/*
 * Renders a graphics scene into bytes in memory, as SVG or PNG, and hands them to write_file,
 * whose outcome goes back to the caller. Both formats share one painting function and differ only
 * in the device they set up.
 */
#include "gui/analysis/KnockMapImage.h"

#include "core/analysis/output/TextFile.h"

#include <QBuffer>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

namespace {

// The one drawing of the map, whatever it is drawn on.
void paint_knock_map(QPaintDevice &device, QGraphicsScene &scene, QSize size)
{
    QPainter painter(&device);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    // Source and target are the same rectangle, so one scene unit becomes one pixel, counted from
    // the scene's origin.
    const QRectF area(QPointF(0, 0), size);
    scene.render(&painter, area, area);
}

QByteArray svg_bytes(QGraphicsScene &scene, QSize size)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(size);
    generator.setViewBox(QRect(QPoint(0, 0), size));
    generator.setTitle(QStringLiteral("Knock Count Map"));
    // The painter ends when this call returns, and only then does the generator write the end of
    // the SVG, so the bytes are complete from here on.
    paint_knock_map(generator, scene, size);
    return bytes;
}

QByteArray png_bytes(QGraphicsScene &scene, QSize size)
{
    QImage image(size, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so the background must be filled before the scene is
    // drawn over it.
    image.fill(Qt::white);
    paint_knock_map(image, scene, size);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

Outcome save_knock_map_image(QGraphicsScene &scene, QSize size, const QString &path)
{
    // Only the last suffix counts: "map.SVG" gives SVG, while "map.svg.png" and a plain "map" give
    // PNG.
    const bool svg = QFileInfo(path).suffix().compare(QLatin1String("svg"), Qt::CaseInsensitive) == 0;
    return write_file(path, svg ? svg_bytes(scene, size) : png_bytes(scene, size));
}
