/*
 * Builds one filter row inside a given widget: a delete button, a button for the column, a button
 * for the operation and a number box, from left to right. setupUi creates and sizes them, then
 * calls retranslateUi for tooltips and starting texts. It connects nothing, so the owner links the
 * buttons and writes the real column and operation afterwards. The given widget owns the parts
 * through Qt's parent tree.
 */
#pragma once

#include <QAbstractSpinBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFont>
#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QSizePolicy>
#include <QToolButton>
#include <QWidget>

namespace Ui {

class FilterRowForm {
public:
    QHBoxLayout *row_layout = nullptr;
    QToolButton *delete_button = nullptr;
    QPushButton *column_button = nullptr;
    QPushButton *operation_button = nullptr;
    QDoubleSpinBox *value_box = nullptr;

    // Run it once for each row widget, before any member is used; the pointers are null until
    // then.
    void setupUi(QWidget *form)
    {
        if (form->objectName().isEmpty())
            form->setObjectName(QStringLiteral("data_filter"));
        form->resize(422, 45);
        row_layout = new QHBoxLayout(form);
        row_layout->setSpacing(4);
        row_layout->setObjectName(QStringLiteral("horizontalLayout"));
        // No margins of its own, so rows stacked in a list are spaced by the list's layout alone.
        row_layout->setContentsMargins(0, 0, 0, 0);

        delete_button = new QToolButton(form);
        delete_button->setObjectName(QStringLiteral("delete_btn"));
        QIcon delete_icon;
        delete_icon.addFile(QStringLiteral(":/icons/delete_icon&16.png"), QSize(), QIcon::Normal, QIcon::Off);
        delete_button->setIcon(delete_icon);
        delete_button->setAutoRaise(false);
        row_layout->addWidget(delete_button);

        column_button = new QPushButton(form);
        column_button->setObjectName(QStringLiteral("field_btn"));
        // The one Expanding part of the row: spare width goes to the column name, the text that
        // varies most in length.
        QSizePolicy column_policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        column_policy.setHorizontalStretch(0);
        column_policy.setVerticalStretch(0);
        // Copied from the policy being replaced, as setSizePolicy would otherwise reset the flag.
        column_policy.setHeightForWidth(column_button->sizePolicy().hasHeightForWidth());
        column_button->setSizePolicy(column_policy);
        column_button->setFlat(false);
        row_layout->addWidget(column_button);

        operation_button = new QPushButton(form);
        operation_button->setObjectName(QStringLiteral("operation_btn"));
        QSizePolicy operation_policy(QSizePolicy::Minimum, QSizePolicy::Fixed);
        operation_policy.setHorizontalStretch(0);
        operation_policy.setVerticalStretch(0);
        operation_policy.setHeightForWidth(operation_button->sizePolicy().hasHeightForWidth());
        operation_button->setSizePolicy(operation_policy);
        // Narrow, but wide enough for the longest operation text ("UNDEFD") at the window's font.
        operation_button->setMaximumSize(
            QSize(qMax(40, operation_button->fontMetrics().horizontalAdvance(QStringLiteral("UNDEFD")) + 16),
                  16777215));
        operation_button->setFlat(false);
        row_layout->addWidget(operation_button);

        value_box = new QDoubleSpinBox(form);
        value_box->setObjectName(QStringLiteral("value_field"));
        QFont value_font;
        // The size stays at 9 points even if the window's font is larger; the family is not set
        // here and still comes from the parent.
        value_font.setPointSize(9);
        value_font.setBold(false);
        value_font.setWeight(QFont::Normal);
        value_box->setFont(value_font);
        value_box->setButtonSymbols(QAbstractSpinBox::PlusMinus);
        value_box->setGroupSeparatorShown(true);
        // Values are rounded to two decimals when set, so 1.234 is kept as 1.23.
        value_box->setDecimals(2);
        // The range has to be widened before a real value is set. With Qt's defaults of 0 to
        // 99.99, an RPM limit of 2500 would be cut to 99.99 and -5 to 0. With these limits 150000
        // still becomes 99999.
        value_box->setMinimum(-99999.0);
        value_box->setMaximum(99999.0);
        value_box->setSingleStep(0.5);
        value_box->setValue(0.0);
        row_layout->addWidget(value_box);

        retranslateUi(form);
    }

    // Also puts the column and operation buttons back to their placeholder texts. Running it again
    // on a row in use therefore means the owner must write both texts again; the number in
    // value_box is not touched.
    void retranslateUi(QWidget *form)
    {
        form->setWindowTitle(QCoreApplication::translate("data_filter", "Form", nullptr));
        delete_button->setToolTip(QCoreApplication::translate("data_filter",
            "<html><head/><body><p>Clicking this deletes the current filter.</p></body></html>", nullptr));
        // A tool button shows just its icon by default, so this text appears only where there is
        // no icon.
        delete_button->setText(QCoreApplication::translate("data_filter", "X", nullptr));
        column_button->setToolTip(QCoreApplication::translate("data_filter",
            "<html><head/><body><p>This represents the currently selected field.  Clicking it brings up the "
            "field search dialog.</p></body></html>", nullptr));
        column_button->setText(QCoreApplication::translate("data_filter", "PushButton", nullptr));
        operation_button->setToolTip(QCoreApplication::translate("data_filter",
            "<html><head/><body><p>This is the filter operation (equals, greater than, whatever)</p></body></html>",
            nullptr));
        operation_button->setText(QCoreApplication::translate("data_filter", "...", nullptr));
        value_box->setToolTip(QCoreApplication::translate("data_filter",
            "<html><head/><body><p>The operation value.</p></body></html>", nullptr));
    }
};

} // namespace Ui
