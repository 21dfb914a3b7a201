#pragma once

#include <QDialog>
#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace Ui {

class ParameterSelectorForm {
public:
    QVBoxLayout *verticalLayout = nullptr;
    QLabel *search_label = nullptr;
    QLineEdit *search_term = nullptr;
    QListWidget *search_list = nullptr;
    QHBoxLayout *horizontalLayout = nullptr;
    QPushButton *cancel_btn = nullptr;
    QPushButton *select_btn = nullptr;

    void setupUi(QDialog *dialog)
    {
        if (dialog->objectName().isEmpty())
            dialog->setObjectName(QStringLiteral("parameter_select"));
        dialog->setWindowModality(Qt::ApplicationModal);
        dialog->resize(400, 400);
        dialog->setSizeGripEnabled(true);
        dialog->setModal(true);

        verticalLayout = new QVBoxLayout(dialog);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));

        search_label = new QLabel(dialog);
        search_label->setObjectName(QStringLiteral("search_label"));
        QFont label_font;
        label_font.setPointSize(10);
        label_font.setItalic(true);
        search_label->setFont(label_font);
        search_label->setFrameShape(QFrame::StyledPanel);
        search_label->setFrameShadow(QFrame::Sunken);
        verticalLayout->addWidget(search_label);

        search_term = new QLineEdit(dialog);
        search_term->setObjectName(QStringLiteral("search_term"));
        verticalLayout->addWidget(search_term);

        search_list = new QListWidget(dialog);
        search_list->setObjectName(QStringLiteral("search_list"));
        verticalLayout->addWidget(search_list);

        horizontalLayout = new QHBoxLayout();
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        cancel_btn = new QPushButton(dialog);
        cancel_btn->setObjectName(QStringLiteral("cancel_btn"));
        horizontalLayout->addWidget(cancel_btn);
        select_btn = new QPushButton(dialog);
        select_btn->setObjectName(QStringLiteral("select_btn"));
        horizontalLayout->addWidget(select_btn);
        verticalLayout->addLayout(horizontalLayout);

        retranslateUi(dialog);
        QMetaObject::connectSlotsByName(dialog);
    }

    void retranslateUi(QDialog *dialog)
    {
        dialog->setWindowTitle(QStringLiteral("Parameter Selector"));
        search_label->setText(QStringLiteral("Parameter Select for"));
        search_term->setPlaceholderText(QStringLiteral("Enter Search Term Here"));
        cancel_btn->setText(QStringLiteral("Cancel"));
        select_btn->setText(QStringLiteral("SELECT"));
    }
};

} // namespace Ui
