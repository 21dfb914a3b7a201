#pragma once

#include "core/filtering/FilterOperation.h"

#include <QDialog>

class QGridLayout;

// The modal chooser of a filter's operation. Each opening starts with no operation chosen.
class OperationSelector final : public QDialog {
    Q_OBJECT

public:
    explicit OperationSelector(QWidget *parent);
    Q_DISABLE_COPY_MOVE(OperationSelector)

    // The operation of the button that accepted the dialog; Undefined while none was pressed.
    FilterOperation selected_operation() const { return chosen; }

private slots:
    void choose_equals() { choose(FilterOperation::Equals); }
    void choose_not_equals() { choose(FilterOperation::NotEquals); }
    void choose_less_than() { choose(FilterOperation::LessThan); }
    void choose_less_or_equal() { choose(FilterOperation::LessOrEqual); }
    void choose_greater_than() { choose(FilterOperation::GreaterThan); }
    void choose_greater_or_equal() { choose(FilterOperation::GreaterOrEqual); }
    void choose_is_true() { choose(FilterOperation::IsTrue); }
    void choose_is_false() { choose(FilterOperation::IsFalse); }

private:
    // A button that chooses by `chooser`, at `row` and `column` of the dialog's grid.
    void add_choice(QGridLayout &grid, const QString &name, const QString &text, void (OperationSelector::*chooser)(),
                    int row, int column);
    void choose(FilterOperation operation);

    FilterOperation chosen = FilterOperation::Undefined;
};
