/*
 * A row widget that edits one filter and keeps its state in three places: the column and operation
 * in members, the number in the spin box. Changes to column and operation go through the two
 * setters, which update the button texts and emit rule_changed; the spin box forwards its own
 * signal to the same one. The rule is built anew from this state whenever it is asked for, so
 * there is no stored copy to keep in step. The dictionary is not owned and must outlive the row.
 */
#include "gui/filtering/FilterRow.h"

#include "core/mapping/ParameterDictionary.h"
#include "gui/filtering/OperationSelector.h"
#include "gui/mapping/ParameterSelector.h"
#include "gui/widgets/MiddleElidedButton.h"

#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QToolButton>

namespace {

// Every operation's text whole ("FALSE", "UNDEFD"), and the same width whichever the row holds, so the rows'
// value boxes line up.
int widest_operation_button(QPushButton &button)
{
    int widest = 0;
    // Walks the operation codes by number, so an operation whose code lies outside these two ends
    // would not be measured. The button is left with the last text tried, which set_operation
    // later replaces.
    for (int code = int(FilterOperation::Undefined); code <= int(FilterOperation::IsFalse); ++code) {
        button.setText(operation_text(FilterOperation(code)));
        widest = qMax(widest, button.sizeHint().width());
    }
    return widest;
}

} // namespace

FilterRow::FilterRow(int column, FilterOperation operation, double value, const ParameterDictionary *dictionary,
                     QWidget *parent)
    : QWidget(parent)
    , column_button(new MiddleElidedButton)
    , operation_button(new QPushButton)
    , value_box(new QDoubleSpinBox)
    , dictionary(dictionary)
{
    setObjectName(QStringLiteral("filter_row"));

    auto *delete_filter_button = new QToolButton;
    delete_filter_button->setObjectName(QStringLiteral("delete_filter_button"));
    delete_filter_button->setIcon(QIcon(QStringLiteral(":/icons/delete_icon&16.png")));
    delete_filter_button->setText(QStringLiteral("X"));
    delete_filter_button->setToolTip(
        QStringLiteral("<html><head/><body><p>Clicking this deletes the current filter.</p></body></html>"));
    connect(delete_filter_button, &QToolButton::clicked, this, &FilterRow::request_deletion);

    column_button->setObjectName(QStringLiteral("column_button"));
    column_button->setToolTip(QStringLiteral(
        "<html><head/><body><p>This represents the currently selected field.  Clicking it brings up the "
        "field search dialog.</p></body></html>"));
    column_button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(column_button, &QPushButton::clicked, this, &FilterRow::choose_column);

    operation_button->setObjectName(QStringLiteral("operation_button"));
    operation_button->setToolTip(QStringLiteral(
        "<html><head/><body><p>This is the filter operation (equals, greater than, whatever)</p></body></html>"));
    // Fixed once here, so a later change of operation does not move the value box.
    operation_button->setFixedWidth(widest_operation_button(*operation_button));
    connect(operation_button, &QPushButton::clicked, this, &FilterRow::choose_operation);

    value_box->setObjectName(QStringLiteral("value_box"));
    value_box->setToolTip(QStringLiteral("<html><head/><body><p>The operation value.</p></body></html>"));
    // Written as the analysis log writes the filter: "2500.00", not "2,500.00".
    value_box->setGroupSeparatorShown(false);
    value_box->setButtonSymbols(QAbstractSpinBox::PlusMinus);
    value_box->setDecimals(2);
    value_box->setRange(-99999.0, 99999.0);
    value_box->setSingleStep(0.5);
    value_box->setMinimumWidth(value_box->sizeHint().width()); // every digit and both buttons, however long the name
    // A row without a value keeps the room, so the columns of all rows line up.
    QSizePolicy value_policy = value_box->sizePolicy();
    value_policy.setRetainSizeWhenHidden(true);
    value_box->setSizePolicy(value_policy);

    auto *layout = new QHBoxLayout(this);
    layout->setSpacing(4);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(delete_filter_button);
    layout->addWidget(column_button);
    layout->addWidget(operation_button);
    layout->addWidget(value_box);

    // The setters come after the layout is filled: set_operation may show the value box, and a
    // widget that has no parent yet would open as a window of its own. No listener can be
    // connected to the row at this point, so their rule_changed goes unheard.
    set_operation(operation);
    set_column(column);
    // The number of decimals and the range must already be set, because the box rounds and clamps
    // what it is given: 2500.126 becomes 2500.13 and 100000 becomes 99999. Connecting afterwards
    // keeps this first value from being signalled.
    value_box->setValue(value);
    connect(value_box, qOverload<double>(&QDoubleSpinBox::valueChanged), this, &FilterRow::rule_changed);
}

// Builds a complete row with defaults first, then runs the two choosers one after the other. Both
// are modal, so the constructor returns only when the second is closed; cancelling the first does
// not skip the second.
FilterRow::FilterRow(const ParameterDictionary *dictionary, QWidget *parent)
    : FilterRow(1, FilterOperation::GreaterThan, 0, dictionary, parent)
{
    choose_column();
    choose_operation();
}

double FilterRow::value() const
{
    return value_box->value();
}

void FilterRow::set_column(int column)
{
    // The number is kept even when it lies outside the header. With 20 header columns, 25 shows as
    // "--NONE--" but column() still returns 25.
    filter_column = column;
    const bool in_header = column >= 0 && column < dictionary->header().size();
    column_button->setText(in_header ? dictionary->header_name(column) : QStringLiteral("--NONE--"));
    // Emitted even when the column is the same as before.
    emit rule_changed();
}

void FilterRow::set_operation(FilterOperation operation)
{
    filter_operation = operation;
    operation_button->setText(operation_text(operation));
    const bool takes_no_value = operation == FilterOperation::IsTrue || operation == FilterOperation::IsFalse
                                || operation == FilterOperation::Undefined;
    // Hiding the box does not clear it: the number stays part of the rule and is back in view when
    // an operation with a value is chosen again.
    value_box->setHidden(takes_no_value);
    emit rule_changed();
}

bool FilterRow::accepts(const CsvRecord &record) const
{
    return rule().accepts(record, *dictionary);
}

void FilterRow::request_deletion()
{
    // The row does not delete itself but hands itself to the listener. The signal is sent from
    // inside the click of the row's own button, so the listener should use deleteLater and not
    // delete the row on the spot.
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
    // The position in the header is stored, not the name, so the row depends on the order of the
    // dictionary's columns.
    if (chooser.exec() == QDialog::Accepted)
        set_column(dictionary->header_index(chooser.selected_name()));
}
