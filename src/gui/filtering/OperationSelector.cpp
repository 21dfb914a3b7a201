#include "gui/filtering/OperationSelector.h"

#include "gui/forms/OperationSelectorForm.h"

OperationSelector::OperationSelector(QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::OperationSelectorForm>())
{
    ui->setupUi(this);
    connect(ui->equals_button, &QPushButton::clicked, this, &OperationSelector::choose_equals);
    connect(ui->not_equals_button, &QPushButton::clicked, this, &OperationSelector::choose_not_equals);
    connect(ui->less_than_button, &QPushButton::clicked, this, &OperationSelector::choose_less_than);
    connect(ui->less_or_equal_button, &QPushButton::clicked, this, &OperationSelector::choose_less_or_equal);
    connect(ui->greater_than_button, &QPushButton::clicked, this, &OperationSelector::choose_greater_than);
    connect(ui->greater_or_equal_button, &QPushButton::clicked, this, &OperationSelector::choose_greater_or_equal);
    connect(ui->is_true_button, &QPushButton::clicked, this, &OperationSelector::choose_is_true);
    connect(ui->is_false_button, &QPushButton::clicked, this, &OperationSelector::choose_is_false);
    connect(ui->cancel_button, &QPushButton::clicked, this, &OperationSelector::reject);
}

OperationSelector::~OperationSelector() = default;

void OperationSelector::choose(FilterOperation operation)
{
    chosen = operation;
    accept();
}
