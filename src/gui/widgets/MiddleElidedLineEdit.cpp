/*
 * Paints a read-only field in one of two ways: text that fits is left to QLineEdit, and longer
 * text is drawn here in shortened form.
 */
#include "gui/widgets/MiddleElidedLineEdit.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

MiddleElidedLineEdit::MiddleElidedLineEdit(QWidget *parent)
    : QLineEdit(parent)
{
    setReadOnly(true);
}

void MiddleElidedLineEdit::paintEvent(QPaintEvent *event)
{
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    const QRect text_area = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this)
                                .adjusted(2, 0, -2, 0); // the line edit's own text margin
    // The same narrowed width decides and elides: contents 100 pixels wide leave 96, so text of 97
    // is already shortened.
    if (fontMetrics().horizontalAdvance(text()) <= text_area.width()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    painter.drawText(text_area, Qt::AlignLeft | Qt::AlignVCenter,
                     fontMetrics().elidedText(text(), Qt::ElideMiddle, text_area.width()));
}
