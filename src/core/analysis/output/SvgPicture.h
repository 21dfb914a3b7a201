#pragma once

#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>

// A colour as SVG writes it ("#c80000") and how opaque it is, 0 to 1.
struct SvgPaint {
    QString colour;
    double opacity = 1;
};

// A picture of lines, texts and ellipses written as an SVG document, drawn in the order they are added.
class SvgPicture final {
public:
    explicit SvgPicture(QSize size);

    void add_line(const QLineF &line, const SvgPaint &stroke);
    // `baseline` is where the text's baseline starts.
    void add_text(const QPointF &baseline, const QString &text, const QString &font_family, double pixel_size);
    void add_ellipse(const QRectF &bounds, const SvgPaint &fill, const SvgPaint &stroke);

    // The whole document.
    QString document() const;

private:
    QSize size;
    QString body;
};
