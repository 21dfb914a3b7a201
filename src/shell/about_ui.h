#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class about_ui;
}

// Names the program and tells where updates are published. Application-modal while open; it deletes itself
// when closed, since every press of "About" builds a new one.
class about_ui final : public QWidget {
    Q_OBJECT

public:
    explicit about_ui(QWidget *parent = nullptr);
    ~about_ui() override;
    Q_DISABLE_COPY_MOVE(about_ui)

private:
    std::unique_ptr<Ui::about_ui> ui;
};
