/*
 * Lays out a modal dialog for editing a named table layout: a name field, two one-column lists
 * side by side for MAP and RPM values, a check box for the orientation, a status line, and the
 * cancel and save buttons. setupUi builds nested layouts from the outside in, prepares both lists
 * through the shared setup_list and ends with retranslateUi. Nothing is connected or validated
 * here, so the user of the form fills the lists, updates the status text and enables or disables
 * saving.
 */
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace Ui {

class TableLayoutEditorForm {
public:
    QVBoxLayout *dialog_layout = nullptr;
    QLabel *name_label = nullptr;
    QLineEdit *name_field = nullptr;
    QHBoxLayout *lists_layout = nullptr;
    QVBoxLayout *map_layout = nullptr;
    QLabel *map_label = nullptr;
    QTableWidget *map_list = nullptr;
    QVBoxLayout *rpm_layout = nullptr;
    QLabel *rpm_label = nullptr;
    QTableWidget *rpm_list = nullptr;
    QCheckBox *rotate_box = nullptr;
    QLabel *status_label = nullptr;
    QHBoxLayout *buttons_layout = nullptr;
    QPushButton *cancel_button = nullptr;
    QPushButton *save_button = nullptr;

    void setupUi(QDialog *dialog)
    {
        if (dialog->objectName().isEmpty())
            dialog->setObjectName(QStringLiteral("table_config"));
        dialog->setWindowModality(Qt::ApplicationModal);
        dialog->resize(243, 432);

        dialog_layout = new QVBoxLayout(dialog);
        dialog_layout->setObjectName(QStringLiteral("verticalLayout"));

        name_label = new QLabel(dialog);
        name_label->setObjectName(QStringLiteral("label_3"));
        dialog_layout->addWidget(name_label);

        name_field = new QLineEdit(dialog);
        name_field->setObjectName(QStringLiteral("preset_name"));
        dialog_layout->addWidget(name_field);

        // Holds the two list columns next to each other. Layouts created without a parent get one
        // when they are added to the enclosing layout, and the dialog then deletes them with
        // everything else.
        lists_layout = new QHBoxLayout();
        lists_layout->setObjectName(QStringLiteral("lists_layout"));
        map_layout = new QVBoxLayout();
        map_layout->setObjectName(QStringLiteral("map_layout"));
        map_label = new QLabel(dialog);
        map_label->setObjectName(QStringLiteral("label_2"));
        map_label->setAlignment(Qt::AlignCenter);
        map_layout->addWidget(map_label);
        map_list = new QTableWidget(dialog);
        map_list->setObjectName(QStringLiteral("map_list"));
        // Both lists go through the same helper, so their rows have equal heights and line up
        // across the dialog.
        setup_list(map_list);
        map_layout->addWidget(map_list);
        lists_layout->addLayout(map_layout);

        rpm_layout = new QVBoxLayout();
        rpm_layout->setObjectName(QStringLiteral("rpm_layout"));
        rpm_label = new QLabel(dialog);
        rpm_label->setObjectName(QStringLiteral("label"));
        rpm_label->setAlignment(Qt::AlignCenter);
        rpm_layout->addWidget(rpm_label);
        rpm_list = new QTableWidget(dialog);
        rpm_list->setObjectName(QStringLiteral("rpm_list"));
        setup_list(rpm_list);
        rpm_layout->addWidget(rpm_list);
        lists_layout->addLayout(rpm_layout);
        dialog_layout->addLayout(lists_layout);

        rotate_box = new QCheckBox(dialog);
        rotate_box->setObjectName(QStringLiteral("flipped_box"));
        dialog_layout->addWidget(rotate_box);

        status_label = new QLabel(dialog);
        status_label->setObjectName(QStringLiteral("err_label"));
        status_label->setAlignment(Qt::AlignCenter);
        // Lets a longer message run over several lines instead of forcing the narrow dialog to
        // widen.
        status_label->setWordWrap(true);
        dialog_layout->addWidget(status_label);

        buttons_layout = new QHBoxLayout();
        buttons_layout->setObjectName(QStringLiteral("buttons_layout"));
        cancel_button = new QPushButton(dialog);
        cancel_button->setObjectName(QStringLiteral("cancel_btn"));
        buttons_layout->addWidget(cancel_button);
        save_button = new QPushButton(dialog);
        save_button->setObjectName(QStringLiteral("ok_btn"));
        buttons_layout->addWidget(save_button);
        dialog_layout->addLayout(buttons_layout);

        retranslateUi(dialog);
    }

    // Needs the widgets from setupUi. It also resets the status line to its initial message, so
    // calling it later overwrites whatever status is being shown.
    void retranslateUi(QDialog *dialog)
    {
        dialog->setWindowTitle(QStringLiteral("Table Editor"));
        name_label->setText(QStringLiteral("Layout Preset Name:"));
        map_label->setText(QStringLiteral("MAP List"));
        rpm_label->setText(QStringLiteral("RPM List"));
        rotate_box->setText(QStringLiteral("Rotate Table (RPM As Columns)"));
        status_label->setText(QStringLiteral("Not Enough Values"));
        cancel_button->setText(QStringLiteral("Cancel"));
        // The tooltip points the user to status_label, which sits above the buttons; moving that
        // label would make the wording wrong.
        save_button->setToolTip(QStringLiteral(
            "<html><head/><body><p>If this is greyed out, see the layout error message above.</p></body></html>"));
        save_button->setText(QStringLiteral("Save"));
    }

private:
    // One column of breakpoints, one per 15-pixel row, filling the list's width.
    static void setup_list(QTableWidget *list)
    {
        // Fixes the room for values at 70 per list. The rows start without items, so item()
        // returns null for a cell until something is put in it. At 15 pixels a row they need 1050
        // pixels, far more than the 432-pixel dialog, so the lists scroll.
        list->setRowCount(70);
        list->setColumnCount(1);
        list->horizontalHeader()->setVisible(false);
        list->horizontalHeader()->setDefaultSectionSize(45);
        // The only column is also the last one, so it stretches beyond the 45 pixels set above.
        list->horizontalHeader()->setStretchLastSection(true);
        list->verticalHeader()->setVisible(false);
        // Lowered before the default size is set, because a header does not go below its minimum;
        // with a larger minimum in force, the 15 pixels would be raised to it.
        list->verticalHeader()->setMinimumSectionSize(15);
        list->verticalHeader()->setDefaultSectionSize(15);
    }
};

} // namespace Ui
