#include "gui/main/AboutWindow.h"

#include "gui/forms/AboutWindowForm.h"

AboutWindow::AboutWindow(QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::AboutWindowForm>())
{
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
}

AboutWindow::~AboutWindow() = default;
