/*
 * Lays out a modal dialog that offers eight comparison operations as push buttons in two columns,
 * with a cancel button below them. setupUi creates the buttons as children of the dialog, places
 * them in the grid and then calls retranslateUi for the captions. No signal is connected here, so
 * whoever uses the form must connect the buttons. The dialog owns the widgets, and the pointers
 * held here are valid only as long as it lives.
 */
#pragma once

#include <QCoreApplication>
#include <QDialog>
#include <QGridLayout>
#include <QPushButton>

namespace Ui {

class OperationSelectorForm {
public:
    QGridLayout *button_grid = nullptr;
    QPushButton *equals_button = nullptr;
    QPushButton *not_equals_button = nullptr;
    QPushButton *less_than_button = nullptr;
    QPushButton *less_or_equal_button = nullptr;
    QPushButton *greater_than_button = nullptr;
    QPushButton *greater_or_equal_button = nullptr;
    QPushButton *is_true_button = nullptr;
    QPushButton *is_false_button = nullptr;
    QPushButton *cancel_button = nullptr;

    void setupUi(QDialog *dialog)
    {
        if (dialog->objectName().isEmpty())
            dialog->setObjectName(QStringLiteral("opselector"));
        // Blocks input to the application's other windows while the dialog is open. The later
        // setModal(true) asks for the same modality.
        dialog->setWindowModality(Qt::ApplicationModal);
        dialog->resize(209, 184);
        dialog->setModal(true);
        button_grid = new QGridLayout(dialog);
        button_grid->setObjectName(QStringLiteral("gridLayout"));
        equals_button = new QPushButton(dialog);
        equals_button->setObjectName(QStringLiteral("eq_btn"));
        // The numbers are row, column, row span and column span. Each row pairs two related
        // operations, so this one takes the left cell of row 0 and its negation the right.
        button_grid->addWidget(equals_button, 0, 0, 1, 1);
        not_equals_button = new QPushButton(dialog);
        not_equals_button->setObjectName(QStringLiteral("nteq_btn"));
        button_grid->addWidget(not_equals_button, 0, 1, 1, 1);
        less_than_button = new QPushButton(dialog);
        less_than_button->setObjectName(QStringLiteral("lessthan_btn"));
        button_grid->addWidget(less_than_button, 1, 0, 1, 1);
        less_or_equal_button = new QPushButton(dialog);
        less_or_equal_button->setObjectName(QStringLiteral("lessthaneq_btn"));
        button_grid->addWidget(less_or_equal_button, 1, 1, 1, 1);
        greater_than_button = new QPushButton(dialog);
        greater_than_button->setObjectName(QStringLiteral("grtr_btn"));
        // Push buttons inside a QDialog are auto-default anyway, so the other operation buttons
        // react to Enter in the same way when they have the focus.
        greater_than_button->setAutoDefault(true);
        button_grid->addWidget(greater_than_button, 2, 0, 1, 1);
        greater_or_equal_button = new QPushButton(dialog);
        greater_or_equal_button->setObjectName(QStringLiteral("grtr_eq_btn"));
        button_grid->addWidget(greater_or_equal_button, 2, 1, 1, 1);
        is_true_button = new QPushButton(dialog);
        is_true_button->setObjectName(QStringLiteral("true_btn"));
        button_grid->addWidget(is_true_button, 3, 0, 1, 1);
        is_false_button = new QPushButton(dialog);
        is_false_button->setObjectName(QStringLiteral("false_btn"));
        button_grid->addWidget(is_false_button, 3, 1, 1, 1);
        cancel_button = new QPushButton(dialog);
        cancel_button->setObjectName(QStringLiteral("cancel_btn"));
        // Enter presses this button unless another auto-default button has the focus.
        cancel_button->setDefault(true);
        // Starts in column 0 of row 4 and spans both columns, so the button is as wide as a pair
        // above it.
        button_grid->addWidget(cancel_button, 4, 0, 1, 2);

        retranslateUi(dialog);
    }

    // Looks the captions up in the translation context "opselector"; where no translation is
    // installed, translate() returns the English source text. The buttons must exist already.
    void retranslateUi(QDialog *dialog)
    {
        dialog->setWindowTitle(QCoreApplication::translate("opselector", "Operation Selector", nullptr));
        equals_button->setText(QCoreApplication::translate("opselector", "Equals =", nullptr));
        not_equals_button->setText(QCoreApplication::translate("opselector", "Not Equals !=", nullptr));
        less_than_button->setText(QCoreApplication::translate("opselector", "Less Than <", nullptr));
        less_or_equal_button->setText(QCoreApplication::translate("opselector", "Less Than <=", nullptr));
        greater_than_button->setText(QCoreApplication::translate("opselector", "Grtr Than >", nullptr));
        greater_or_equal_button->setText(QCoreApplication::translate("opselector", "Grtr Than >=", nullptr));
        is_true_button->setText(QCoreApplication::translate("opselector", "Is TRUE", nullptr));
        is_false_button->setText(QCoreApplication::translate("opselector", "Is FALSE", nullptr));
        cancel_button->setText(QCoreApplication::translate("opselector", "Cancel (No Change)", nullptr));
    }
};

} // namespace Ui
