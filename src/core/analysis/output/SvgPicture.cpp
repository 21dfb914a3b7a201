/*
 * Builds an SVG document as text. Each add method appends one element to `body`, and document()
 * puts the header, a white background and the closing tag around it. SVG paints elements in
 * document order, so later ones cover earlier ones. document() leaves `body` unchanged and can be
 * called again after more elements are added.
 */
#include "core/analysis/output/SvgPicture.h"

namespace {

QString number(double value)
{
    // QString::number ignores the user's locale, so the decimal sign is a point, as SVG requires.
    return QString::number(value, 'g', 10);
}

QString paint(const char *attribute, const SvgPaint &paint)
{
    // The leading blank lets the result follow the previous attribute directly in the element
    // templates.
    QString text = QStringLiteral(" %1=\"%2\"").arg(QLatin1String(attribute), paint.colour.toHtmlEscaped());
    // SVG takes a missing opacity as 1, so a fully opaque paint needs no attribute.
    if (paint.opacity != 1)
        text += QStringLiteral(" %1-opacity=\"%2\"").arg(QLatin1String(attribute), number(paint.opacity));
    return text;
}

} // namespace

SvgPicture::SvgPicture(QSize size)
    : size(size)
{
}

void SvgPicture::add_line(const QLineF &line, const SvgPaint &stroke)
{
    body += QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\"%5/>\n")
                .arg(number(line.x1()), number(line.y1()), number(line.x2()), number(line.y2()),
                     paint("stroke", stroke));
}

void SvgPicture::add_text(const QPointF &baseline, const QString &text, const QString &font_family,
                          double pixel_size)
{
    // One arg call with all the values fills the places in a single pass, so a "%1" inside the
    // text is kept as written. Chained calls would replace it with a later value.
    body += QStringLiteral("<text x=\"%1\" y=\"%2\" font-family=\"%3\" font-size=\"%4\">%5</text>\n")
                .arg(number(baseline.x()), number(baseline.y()), font_family.toHtmlEscaped(), number(pixel_size),
                     text.toHtmlEscaped());
}

void SvgPicture::add_ellipse(const QRectF &bounds, const SvgPaint &fill, const SvgPaint &stroke)
{
    // SVG wants a centre and radii instead of a box: a box at 10,20 of 40 by 20 gives centre 30,30
    // and radii 20 and 10.
    const QPointF centre = bounds.center();
    body += QStringLiteral("<ellipse cx=\"%1\" cy=\"%2\" rx=\"%3\" ry=\"%4\"%5%6/>\n")
                .arg(number(centre.x()), number(centre.y()), number(bounds.width() / 2), number(bounds.height() / 2),
                     paint("fill", fill), paint("stroke", stroke));
}

QString SvgPicture::document() const
{
    // `body` is joined on after the arg calls, because a "%1" in one of its texts would otherwise
    // be replaced by the width.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\" "
                          "viewBox=\"0 0 %1 %2\">\n"
                          "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n")
               .arg(size.width())
               .arg(size.height())
        + body + QStringLiteral("</svg>\n");
}
