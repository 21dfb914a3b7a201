#include "gui/filtering/OperationSelector.h"

#include "gui/forms/OperationSelectorForm.h"

OperationSelector::OperationSelector(QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::OperationSelectorForm>())
{
    ui->setupUi(this);
}

OperationSelector::~OperationSelector() = default;

void OperationSelector::choose(FilterOperation operation)
{
    chosen = operation;
    accept();
}
