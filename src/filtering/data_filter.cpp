/*
 * Edits one filter rule in a row of widgets: a log column, an operation and a value to compare
 * with. The column and the operation are kept in members and mirrored on the two buttons, while
 * the value lives only in its field. accepts builds a rule from them and tests a record. The
 * dictionary is not owned and must outlive the widget.
 */
#include "filtering/data_filter.h"

#include "filtering/opselector.h"
#include "forms/ui_data_filter.h"
#include "mapping/ParameterDictionary.h"
#include "mapping/parameter_select.h"

data_filter::data_filter(int column, FilterOperation operation, double value, ParameterDictionary *dictionary,
                         QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::data_filter>())
    , dictionary(dictionary)
{
    ui->setupUi(this);
    set_operation(operation);
    set_column(column);
    ui->value_field->setValue(value);
}

data_filter::data_filter(ParameterDictionary *dictionary, QWidget *parent)
    : data_filter(1, FilterOperation::GreaterThan, 0, dictionary, parent)
{
    // The delegated constructor has already made a complete rule, so cancelling either of these
    // modal choosers keeps column 1, greater than, 0.
    on_field_btn_clicked();
    on_operation_btn_clicked();
}

data_filter::~data_filter() = default;

double data_filter::value() const
{
    return ui->value_field->value();
}

void data_filter::set_column(int column)
{
    filter_column = column;
    // A column outside the header is still stored; only the button's text falls back to --NONE--.
    const bool in_header = column >= 0 && column < dictionary->header().size();
    ui->field_btn->setText(in_header ? dictionary->header_name(column) : QStringLiteral("--NONE--"));
}

void data_filter::set_operation(FilterOperation operation)
{
    filter_operation = operation;
    ui->operation_btn->setText(operation_text(operation));
    const bool takes_no_value = operation == FilterOperation::IsTrue || operation == FilterOperation::IsFalse
                                || operation == FilterOperation::Undefined;
    ui->value_field->setHidden(takes_no_value);
}

bool data_filter::accepts(const CsvRecord &record) const
{
    return rule().accepts(record, *dictionary);
}

void data_filter::on_delete_btn_clicked()
{
    emit delete_me(this);
}

void data_filter::on_operation_btn_clicked()
{
    opselector chooser(this);
    if (chooser.exec() == QDialog::Accepted)
        set_operation(chooser.selected_operation());
}

void data_filter::on_field_btn_clicked()
{
    parameter_select chooser(dictionary, QStringLiteral("Filter"), this);
    if (chooser.exec() == QDialog::Accepted)
        set_column(dictionary->header_index(chooser.selected_name()));
}
