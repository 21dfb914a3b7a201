#pragma once

#include <QCoreApplication>
#include <QDialog>
#include <QGridLayout>
#include <QPushButton>

namespace Ui {

class OperationSelectorForm {
public:
    QGridLayout *gridLayout = nullptr;
    QPushButton *eq_btn = nullptr;
    QPushButton *nteq_btn = nullptr;
    QPushButton *lessthan_btn = nullptr;
    QPushButton *lessthaneq_btn = nullptr;
    QPushButton *grtr_btn = nullptr;
    QPushButton *grtr_eq_btn = nullptr;
    QPushButton *true_btn = nullptr;
    QPushButton *false_btn = nullptr;
    QPushButton *cancel_btn = nullptr;

    void setupUi(QDialog *dialog)
    {
        if (dialog->objectName().isEmpty())
            dialog->setObjectName(QStringLiteral("opselector"));
        dialog->setWindowModality(Qt::ApplicationModal);
        dialog->resize(209, 184);
        dialog->setModal(true);
        gridLayout = new QGridLayout(dialog);
        gridLayout->setObjectName(QStringLiteral("gridLayout"));
        eq_btn = new QPushButton(dialog);
        eq_btn->setObjectName(QStringLiteral("eq_btn"));
        gridLayout->addWidget(eq_btn, 0, 0, 1, 1);
        nteq_btn = new QPushButton(dialog);
        nteq_btn->setObjectName(QStringLiteral("nteq_btn"));
        gridLayout->addWidget(nteq_btn, 0, 1, 1, 1);
        lessthan_btn = new QPushButton(dialog);
        lessthan_btn->setObjectName(QStringLiteral("lessthan_btn"));
        gridLayout->addWidget(lessthan_btn, 1, 0, 1, 1);
        lessthaneq_btn = new QPushButton(dialog);
        lessthaneq_btn->setObjectName(QStringLiteral("lessthaneq_btn"));
        gridLayout->addWidget(lessthaneq_btn, 1, 1, 1, 1);
        grtr_btn = new QPushButton(dialog);
        grtr_btn->setObjectName(QStringLiteral("grtr_btn"));
        grtr_btn->setAutoDefault(true);
        gridLayout->addWidget(grtr_btn, 2, 0, 1, 1);
        grtr_eq_btn = new QPushButton(dialog);
        grtr_eq_btn->setObjectName(QStringLiteral("grtr_eq_btn"));
        gridLayout->addWidget(grtr_eq_btn, 2, 1, 1, 1);
        true_btn = new QPushButton(dialog);
        true_btn->setObjectName(QStringLiteral("true_btn"));
        gridLayout->addWidget(true_btn, 3, 0, 1, 1);
        false_btn = new QPushButton(dialog);
        false_btn->setObjectName(QStringLiteral("false_btn"));
        gridLayout->addWidget(false_btn, 3, 1, 1, 1);
        cancel_btn = new QPushButton(dialog);
        cancel_btn->setObjectName(QStringLiteral("cancel_btn"));
        cancel_btn->setDefault(true);
        gridLayout->addWidget(cancel_btn, 4, 0, 1, 2);

        retranslateUi(dialog);

        QMetaObject::connectSlotsByName(dialog);
    }

    void retranslateUi(QDialog *dialog)
    {
        dialog->setWindowTitle(QCoreApplication::translate("opselector", "Operation Selector", nullptr));
        eq_btn->setText(QCoreApplication::translate("opselector", "Equals =", nullptr));
        nteq_btn->setText(QCoreApplication::translate("opselector", "Not Equals !=", nullptr));
        lessthan_btn->setText(QCoreApplication::translate("opselector", "Less Than <", nullptr));
        lessthaneq_btn->setText(QCoreApplication::translate("opselector", "Less Than <=", nullptr));
        grtr_btn->setText(QCoreApplication::translate("opselector", "Grtr Than >", nullptr));
        grtr_eq_btn->setText(QCoreApplication::translate("opselector", "Grtr Than >=", nullptr));
        true_btn->setText(QCoreApplication::translate("opselector", "Is TRUE", nullptr));
        false_btn->setText(QCoreApplication::translate("opselector", "Is FALSE", nullptr));
        cancel_btn->setText(QCoreApplication::translate("opselector", "Cancel (No Change)", nullptr));
    }
};

} // namespace Ui
