#pragma once

#include <QWidget>

// Names the program and tells where updates are published. Application-modal while open; it deletes itself
// when closed, since every press of "About" builds a new one.
class AboutWindow final : public QWidget {
    Q_OBJECT

public:
    explicit AboutWindow(QWidget *parent = nullptr);
    Q_DISABLE_COPY_MOVE(AboutWindow)
};
