/*
 * Builds the form and destroys it here, where Ui::about_ui is a complete type.
 */
#include "shell/about_ui.h"

#include "forms/ui_about_ui.h"

about_ui::about_ui(QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::about_ui>())
{
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
}

about_ui::~about_ui() = default;
