#include "gui/widgets/RowListArea.h"

#include <QVBoxLayout>

RowListArea::RowListArea(const QString &rows_name, QWidget *parent)
    : QScrollArea(parent)
    , page(new QWidget)
    , rows(new QVBoxLayout)
{
    rows->setObjectName(rows_name);
    auto *page_layout = new QVBoxLayout(page);
    page_layout->addLayout(rows);
    page_layout->addStretch();
    setWidgetResizable(true);
    setWidget(page);
}

void RowListArea::add_on_top(QWidget *row)
{
    rows->insertWidget(0, row);
    // The page's layout keeps the size it had without the row until it is next laid out; the window's first
    // size is chosen before that.
    page->layout()->invalidate();
}
