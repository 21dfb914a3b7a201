#include "gui/filtering/FilterRow.h"

#include "gui/filtering/OperationSelector.h"
#include "gui/forms/FilterRowForm.h"
#include "core/mapping/ParameterDictionary.h"
#include "gui/mapping/ParameterSelector.h"

FilterRow::FilterRow(int column, FilterOperation operation, double value, const ParameterDictionary *dictionary,
                         QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::FilterRowForm>())
    , dictionary(dictionary)
{
    ui->setupUi(this);
    connect(ui->delete_button, &QToolButton::clicked, this, &FilterRow::request_deletion);
    connect(ui->operation_button, &QPushButton::clicked, this, &FilterRow::choose_operation);
    connect(ui->column_button, &QPushButton::clicked, this, &FilterRow::choose_column);
    set_operation(operation);
    set_column(column);
    ui->value_box->setValue(value);
    connect(ui->value_box, qOverload<double>(&QDoubleSpinBox::valueChanged), this, &FilterRow::rule_changed);
}

FilterRow::FilterRow(const ParameterDictionary *dictionary, QWidget *parent)
    : FilterRow(1, FilterOperation::GreaterThan, 0, dictionary, parent)
{
    choose_column();
    choose_operation();
}

FilterRow::~FilterRow() = default;

double FilterRow::value() const
{
    return ui->value_box->value();
}

void FilterRow::set_column(int column)
{
    filter_column = column;
    const bool in_header = column >= 0 && column < dictionary->header().size();
    ui->column_button->setText(in_header ? dictionary->header_name(column) : QStringLiteral("--NONE--"));
    emit rule_changed();
}

void FilterRow::set_operation(FilterOperation operation)
{
    filter_operation = operation;
    ui->operation_button->setText(operation_text(operation));
    const bool takes_no_value = operation == FilterOperation::IsTrue || operation == FilterOperation::IsFalse
                                || operation == FilterOperation::Undefined;
    ui->value_box->setHidden(takes_no_value);
    emit rule_changed();
}

bool FilterRow::accepts(const CsvRecord &record) const
{
    return rule().accepts(record, *dictionary);
}

void FilterRow::request_deletion()
{
    emit delete_me(this);
}

void FilterRow::choose_operation()
{
    OperationSelector chooser(this);
    if (chooser.exec() == QDialog::Accepted)
        set_operation(chooser.selected_operation());
}

void FilterRow::choose_column()
{
    ParameterSelector chooser(dictionary, QStringLiteral("Filter"), this);
    if (chooser.exec() == QDialog::Accepted)
        set_column(dictionary->header_index(chooser.selected_name()));
}
