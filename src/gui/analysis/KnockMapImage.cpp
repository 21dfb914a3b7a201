#include "gui/analysis/KnockMapImage.h"

#include "core/analysis/output/SvgPicture.h"
#include "core/analysis/output/TextFile.h"

#include <QBrush>
#include <QBuffer>
#include <QFileInfo>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGraphicsEllipseItem>
#include <QGraphicsLineItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QImage>
#include <QPainter>
#include <QPen>

namespace {

SvgPaint svg_paint(const QColor &colour)
{
    return {colour.name(QColor::HexRgb), colour.alphaF()};
}

// Only the kinds of item the knock map is drawn with.
QString svg_document(const QGraphicsScene &scene, QSize size)
{
    SvgPicture picture(size);
    for (const QGraphicsItem *item : scene.items(Qt::AscendingOrder)) {
        if (const auto *line = qgraphicsitem_cast<const QGraphicsLineItem *>(item)) {
            picture.add_line(line->line().translated(line->pos()), svg_paint(line->pen().color()));
        } else if (const auto *text = qgraphicsitem_cast<const QGraphicsSimpleTextItem *>(item)) {
            const QPointF baseline = text->pos() + QPointF(0, QFontMetricsF(text->font()).ascent());
            picture.add_text(baseline, text->text(), QFontInfo(text->font()).family(),
                             QFontInfo(text->font()).pixelSize());
        } else if (const auto *ellipse = qgraphicsitem_cast<const QGraphicsEllipseItem *>(item)) {
            picture.add_ellipse(ellipse->rect().translated(ellipse->pos()), svg_paint(ellipse->brush().color()),
                                svg_paint(ellipse->pen().color()));
        }
    }
    return picture.document();
}

QByteArray png_bytes(QGraphicsScene &scene, QSize size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        const QRectF area(QPointF(0, 0), size);
        scene.render(&painter, area, area);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

QString save_knock_map_image(QGraphicsScene &scene, QSize size, const QString &path)
{
    if (QFileInfo(path).suffix().compare(QLatin1String("svg"), Qt::CaseInsensitive) == 0)
        return write_text_file(path, svg_document(scene, size));
    return write_file(path, png_bytes(scene, size));
}
