/*
 * Builds the widgets of a single-line row: a label, an equals sign, an edit field and two tool
 * buttons, laid out from left to right. setupUi creates them as children of the widget it is given
 * and ends by calling retranslateUi, which fills in the texts. The public pointers are null until
 * setupUi has run. The form frees nothing itself, because Qt deletes the children together with
 * the row.
 */
#pragma once

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QWidget>

#include "gui/widgets/MiddleElidedLineEdit.h"

namespace Ui {

class MappingRowForm {
public:
    QHBoxLayout *row_layout = nullptr;
    QLabel *parameter_label = nullptr;
    QLabel *equals_label = nullptr;
    QLineEdit *column_field = nullptr;
    QToolButton *choose_column_button = nullptr;
    QToolButton *detect_column_button = nullptr;

    void setupUi(QWidget *row)
    {
        // A name the caller has already given the row is kept.
        if (row->objectName().isEmpty())
            row->setObjectName(QStringLiteral("field_mapping"));
        row->resize(400, 47);

        row_layout = new QHBoxLayout(row);
        row_layout->setSpacing(4);
        row_layout->setObjectName(QStringLiteral("horizontalLayout"));
        row_layout->setContentsMargins(4, 4, 4, 4);

        parameter_label = new QLabel(row);
        parameter_label->setObjectName(QStringLiteral("parameter"));
        row_layout->addWidget(parameter_label);

        equals_label = new QLabel(row);
        equals_label->setObjectName(QStringLiteral("label_b"));
        row_layout->addWidget(equals_label);

        // Stored through the base class pointer, so users of the form see the plain QLineEdit
        // interface.
        column_field = new MiddleElidedLineEdit(row);
        column_field->setObjectName(QStringLiteral("map"));
        row_layout->addWidget(column_field);

        choose_column_button = new QToolButton(row);
        choose_column_button->setObjectName(QStringLiteral("toolButton"));
        choose_column_button->setIcon(QIcon(QStringLiteral(":/icons/cog_icon&16.png")));
        row_layout->addWidget(choose_column_button);

        detect_column_button = new QToolButton(row);
        detect_column_button->setObjectName(QStringLiteral("auto_btn"));
        detect_column_button->setIcon(QIcon(QStringLiteral(":/icons/zoom_icon&16.png")));
        row_layout->addWidget(detect_column_button);

        retranslateUi(row);
    }

    // Dereferences the widget pointers, so it may run only once setupUi has created them. Running
    // it again puts the label back to its initial text.
    void retranslateUi(QWidget *row)
    {
        row->setWindowTitle(QStringLiteral("Form"));
        parameter_label->setText(QStringLiteral("TextLabel"));
        equals_label->setText(QStringLiteral("="));
        choose_column_button->setToolTip(
            QStringLiteral("<html><head/><body><p>Alter the current field mapping.</p></body></html>"));
        choose_column_button->setText(QStringLiteral("..."));
        detect_column_button->setToolTip(
            QStringLiteral("<html><head/><body><p>Perform auto-detection routine again</p></body></html>"));
        detect_column_button->setText(QStringLiteral("..."));
    }
};

} // namespace Ui
