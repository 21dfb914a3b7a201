#pragma once

#include "core/filtering/FilterOperation.h"

#include <QDialog>

#include <memory>

namespace Ui {
class OperationSelectorForm;
}

// The modal chooser of a filter's operation. Each opening starts with no operation chosen.
class OperationSelector final : public QDialog {
    Q_OBJECT

public:
    explicit OperationSelector(QWidget *parent);
    ~OperationSelector() override;
    Q_DISABLE_COPY_MOVE(OperationSelector)

    // The operation of the button that accepted the dialog; Undefined while none was pressed.
    FilterOperation selected_operation() const { return chosen; }

private slots:
    void on_eq_btn_clicked() { choose(FilterOperation::Equals); }
    void on_nteq_btn_clicked() { choose(FilterOperation::NotEquals); }
    void on_lessthan_btn_clicked() { choose(FilterOperation::LessThan); }
    void on_lessthaneq_btn_clicked() { choose(FilterOperation::LessOrEqual); }
    void on_grtr_btn_clicked() { choose(FilterOperation::GreaterThan); }
    void on_grtr_eq_btn_clicked() { choose(FilterOperation::GreaterOrEqual); }
    void on_cancel_btn_clicked() { reject(); }
    void on_true_btn_clicked() { choose(FilterOperation::IsTrue); }
    void on_false_btn_clicked() { choose(FilterOperation::IsFalse); }

private:
    void choose(FilterOperation operation);

    std::unique_ptr<Ui::OperationSelectorForm> ui;
    FilterOperation chosen = FilterOperation::Undefined;
};
