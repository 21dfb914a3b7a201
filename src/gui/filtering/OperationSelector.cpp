/*
 * A dialog of eight operation buttons and a cancel button. Each operation button is connected to a
 * slot of its own, which passes a fixed operation to choose; that stores it and accepts the
 * dialog. The caller runs the dialog and reads the selection only if it was accepted, since a
 * cancelled one still holds Undefined.
 */
#include "gui/filtering/OperationSelector.h"

#include <QGridLayout>
#include <QPushButton>

OperationSelector::OperationSelector(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("operation_selector"));
    setWindowTitle(QStringLiteral("Operation Selector"));
    setModal(true);
    // Two columns of buttons: rows 0 to 3 hold the operations in pairs, and row 4 the cancel
    // button.
    auto *grid = new QGridLayout(this);
    add_choice(*grid, QStringLiteral("equals_button"), QStringLiteral("Equals ="), &OperationSelector::choose_equals, 0,
               0);
    add_choice(*grid, QStringLiteral("not_equals_button"), QStringLiteral("Not Equals !="),
               &OperationSelector::choose_not_equals, 0, 1);
    add_choice(*grid, QStringLiteral("less_than_button"), QStringLiteral("Less Than <"),
               &OperationSelector::choose_less_than, 1, 0);
    add_choice(*grid, QStringLiteral("less_or_equal_button"), QStringLiteral("Less Than <="),
               &OperationSelector::choose_less_or_equal, 1, 1);
    add_choice(*grid, QStringLiteral("greater_than_button"), QStringLiteral("Grtr Than >"),
               &OperationSelector::choose_greater_than, 2, 0);
    add_choice(*grid, QStringLiteral("greater_or_equal_button"), QStringLiteral("Grtr Than >="),
               &OperationSelector::choose_greater_or_equal, 2, 1);
    add_choice(*grid, QStringLiteral("is_true_button"), QStringLiteral("Is TRUE"), &OperationSelector::choose_is_true,
               3, 0);
    add_choice(*grid, QStringLiteral("is_false_button"), QStringLiteral("Is FALSE"),
               &OperationSelector::choose_is_false, 3, 1);

    // Enter leaves the filter as it was.
    auto *cancel_button = new QPushButton(QStringLiteral("Cancel (No Change)"));
    cancel_button->setObjectName(QStringLiteral("cancel_button"));
    cancel_button->setDefault(true);
    connect(cancel_button, &QPushButton::clicked, this, &OperationSelector::reject);
    // Spans one row and both columns.
    grid->addWidget(cancel_button, 4, 0, 1, 2);
}

// The slot comes as a member pointer, so a new operation needs a slot that calls choose and one
// more call of this method with a free grid cell.
void OperationSelector::add_choice(QGridLayout &grid, const QString &name, const QString &text,
                                   void (OperationSelector::*chooser)(), int row, int column)
{
    auto *button = new QPushButton(text);
    button->setObjectName(name);
    connect(button, &QPushButton::clicked, this, chooser);
    grid.addWidget(button, row, column);
}

void OperationSelector::choose(FilterOperation operation)
{
    // Stored before accept, so that the operation is already in place when exec returns or a
    // listener hears the accepted signal.
    chosen = operation;
    accept();
}
