#pragma once

#include "core/filtering/FilterOperation.h"
#include "core/filtering/FilterRule.h"

#include <QWidget>

class CsvRecord;
class ParameterDictionary;
class QDoubleSpinBox;
class QPushButton;

// One record filter as the user sees and edits it: the tested column, the operation and the value. The row
// only holds these; the rule itself is judged by FilterRule. A column outside the header shows "--NONE--"
// and accepts every record.
class FilterRow final : public QWidget {
    Q_OBJECT

public:
    FilterRow(int column, FilterOperation operation, double value, const ParameterDictionary *dictionary,
                QWidget *parent = nullptr);
    // A row for the user: asks for the column, then for the operation. A cancelled chooser keeps the
    // default of the header's second column, ">" and 0.
    explicit FilterRow(const ParameterDictionary *dictionary, QWidget *parent = nullptr);
    Q_DISABLE_COPY_MOVE(FilterRow)

    int column() const { return filter_column; }
    FilterOperation operation() const { return filter_operation; }
    double value() const;
    FilterRule rule() const { return {filter_column, filter_operation, value()}; }

    void set_column(int column);
    void set_operation(FilterOperation operation);
    bool accepts(const CsvRecord &record) const;

signals:
    void delete_me(FilterRow *row);
    // The column, the operation or the value changed.
    void rule_changed();

private slots:
    void request_deletion();
    void choose_operation();
    void choose_column();

private:
    QPushButton *const column_button;
    QPushButton *const operation_button;
    QDoubleSpinBox *const value_box;
    const ParameterDictionary *dictionary = nullptr;
    qint32 filter_column = -1;
    FilterOperation filter_operation = FilterOperation::Undefined;
};
