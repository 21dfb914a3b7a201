#pragma once

#include <QScrollArea>

class QVBoxLayout;

// A scrolling column of rows (mappings, filters, settings): rows stack from the top, any room left over stays
// below the last one, and a list taller than the area scrolls.
class RowListArea final : public QScrollArea {
    Q_OBJECT

public:
    // `rows_name` names the layout holding the rows, so a test can walk them in their order.
    RowListArea(const QString &rows_name, QWidget *parent = nullptr);
    Q_DISABLE_COPY_MOVE(RowListArea)

    void add_on_top(QWidget *row);

private:
    QWidget *const page;
    QVBoxLayout *const rows;
};
