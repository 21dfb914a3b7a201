/*
 * Paints a button whose text is shortened to the room it has, and lets layouts shrink it to a
 * fixed small width.
 */
#include "gui/widgets/MiddleElidedButton.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace {

// Enough of a name to tell columns apart at a glance.
const QString shortest_shown = QStringLiteral("xxxxxxxx");

} // namespace

MiddleElidedButton::MiddleElidedButton(QWidget *parent)
    : QPushButton(parent)
{
}

QSize MiddleElidedButton::minimumSizeHint() const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    // Measures the sample instead of text(), so the minimum width depends on the font and style
    // but not on the name.
    const QSize text_size(fontMetrics().horizontalAdvance(shortest_shown), fontMetrics().height());
    return style()->sizeFromContents(QStyle::CT_PushButton, &option, text_size, this);
}

void MiddleElidedButton::paintEvent(QPaintEvent *)
{
    QStyleOptionButton option;
    initStyleOption(&option);
    const QRect text_area = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    // Only the style option's copy is shortened, so text() keeps the whole name.
    option.text = fontMetrics().elidedText(text(), Qt::ElideMiddle, text_area.width());
    QStylePainter painter(this);
    painter.drawControl(QStyle::CE_PushButton, option);
}
