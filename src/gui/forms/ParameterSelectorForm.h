/*
 * Lays out a modal dialog for picking an entry from a list: a framed label on top, a search field,
 * the list, and a row with the cancel and select buttons. setupUi builds it from top to bottom and
 * then calls retranslateUi for the texts. The list starts empty and nothing is connected, so
 * filling it, searching it and reacting to the buttons are up to the user of the form.
 */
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
    QVBoxLayout *dialog_layout = nullptr;
    QLabel *purpose_label = nullptr;
    QLineEdit *search_field = nullptr;
    QListWidget *column_list = nullptr;
    QHBoxLayout *buttons_layout = nullptr;
    QPushButton *cancel_button = nullptr;
    QPushButton *select_button = nullptr;

    void setupUi(QDialog *dialog)
    {
        if (dialog->objectName().isEmpty())
            dialog->setObjectName(QStringLiteral("parameter_select"));
        dialog->setWindowModality(Qt::ApplicationModal);
        dialog->resize(400, 400);
        // Adds a corner handle for resizing, useful when list entries are wider than the initial
        // 400 pixels.
        dialog->setSizeGripEnabled(true);
        dialog->setModal(true);

        dialog_layout = new QVBoxLayout(dialog);
        dialog_layout->setObjectName(QStringLiteral("verticalLayout"));

        purpose_label = new QLabel(dialog);
        purpose_label->setObjectName(QStringLiteral("search_label"));
        // A default-constructed font is the application's font, so only the size and the slant
        // differ from the other texts.
        QFont purpose_font;
        purpose_font.setPointSize(10);
        purpose_font.setItalic(true);
        purpose_label->setFont(purpose_font);
        purpose_label->setFrameShape(QFrame::StyledPanel);
        purpose_label->setFrameShadow(QFrame::Sunken);
        dialog_layout->addWidget(purpose_label);

        search_field = new QLineEdit(dialog);
        search_field->setObjectName(QStringLiteral("search_term"));
        dialog_layout->addWidget(search_field);

        column_list = new QListWidget(dialog);
        column_list->setObjectName(QStringLiteral("search_list"));
        dialog_layout->addWidget(column_list);

        // Created without a parent, because the dialog already has its layout; addLayout below
        // makes this one a child of it.
        buttons_layout = new QHBoxLayout();
        buttons_layout->setObjectName(QStringLiteral("horizontalLayout"));
        cancel_button = new QPushButton(dialog);
        cancel_button->setObjectName(QStringLiteral("cancel_btn"));
        buttons_layout->addWidget(cancel_button);
        select_button = new QPushButton(dialog);
        select_button->setObjectName(QStringLiteral("select_btn"));
        buttons_layout->addWidget(select_button);
        dialog_layout->addLayout(buttons_layout);

        retranslateUi(dialog);
    }

    void retranslateUi(QDialog *dialog)
    {
        dialog->setWindowTitle(QStringLiteral("Parameter Selector"));
        purpose_label->setText(QStringLiteral("Parameter Select for"));
        search_field->setPlaceholderText(QStringLiteral("Enter Search Term Here"));
        cancel_button->setText(QStringLiteral("Cancel"));
        select_button->setText(QStringLiteral("SELECT"));
    }
};

} // namespace Ui
