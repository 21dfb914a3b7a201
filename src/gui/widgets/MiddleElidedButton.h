#pragma once

#include <QPushButton>

// A push button for a name that may be longer than the room the row leaves it: the whole name when it fits,
// otherwise its start and end with "..." in the middle. It may shrink to a few characters, so a long name never
// widens its row; text() is always the whole name.
class MiddleElidedButton final : public QPushButton {
    Q_OBJECT

public:
    explicit MiddleElidedButton(QWidget *parent = nullptr);

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
