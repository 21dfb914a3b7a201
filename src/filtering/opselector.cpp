/*
 * Asks for a filter operation in a modal dialog; choose stores it before accepting, so it is ready
 * when exec returns.
 */
#include "filtering/opselector.h"

#include "forms/ui_opselector.h"

opselector::opselector(QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::opselector>())
{
    ui->setupUi(this);
}

opselector::~opselector() = default;

void opselector::choose(FilterOperation operation)
{
    chosen = operation;
    accept();
}
