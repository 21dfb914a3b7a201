#pragma once

#include <QLineEdit>

// A read-only field for a name that may be longer than the field: the whole name when it fits, otherwise its
// start and end with "..." in the middle, so that names differing only at either end stay apart. text() is
// always the whole name.
class MiddleElidedLineEdit final : public QLineEdit {
    Q_OBJECT

public:
    explicit MiddleElidedLineEdit(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
