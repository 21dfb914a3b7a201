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
    QVBoxLayout *verticalLayout = nullptr;
    QLabel *label_3 = nullptr;
    QLineEdit *preset_name = nullptr;
    QHBoxLayout *lists_layout = nullptr;
    QVBoxLayout *map_layout = nullptr;
    QLabel *label_2 = nullptr;
    QTableWidget *map_list = nullptr;
    QVBoxLayout *rpm_layout = nullptr;
    QLabel *label = nullptr;
    QTableWidget *rpm_list = nullptr;
    QCheckBox *flipped_box = nullptr;
    QLabel *err_label = nullptr;
    QHBoxLayout *buttons_layout = nullptr;
    QPushButton *cancel_btn = nullptr;
    QPushButton *ok_btn = nullptr;

    void setupUi(QDialog *dialog)
    {
        if (dialog->objectName().isEmpty())
            dialog->setObjectName(QStringLiteral("table_config"));
        dialog->setWindowModality(Qt::ApplicationModal);
        dialog->resize(243, 432);

        verticalLayout = new QVBoxLayout(dialog);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));

        label_3 = new QLabel(dialog);
        label_3->setObjectName(QStringLiteral("label_3"));
        verticalLayout->addWidget(label_3);

        preset_name = new QLineEdit(dialog);
        preset_name->setObjectName(QStringLiteral("preset_name"));
        verticalLayout->addWidget(preset_name);

        lists_layout = new QHBoxLayout();
        lists_layout->setObjectName(QStringLiteral("lists_layout"));
        map_layout = new QVBoxLayout();
        map_layout->setObjectName(QStringLiteral("map_layout"));
        label_2 = new QLabel(dialog);
        label_2->setObjectName(QStringLiteral("label_2"));
        label_2->setAlignment(Qt::AlignCenter);
        map_layout->addWidget(label_2);
        map_list = new QTableWidget(dialog);
        map_list->setObjectName(QStringLiteral("map_list"));
        setup_list(map_list);
        map_layout->addWidget(map_list);
        lists_layout->addLayout(map_layout);

        rpm_layout = new QVBoxLayout();
        rpm_layout->setObjectName(QStringLiteral("rpm_layout"));
        label = new QLabel(dialog);
        label->setObjectName(QStringLiteral("label"));
        label->setAlignment(Qt::AlignCenter);
        rpm_layout->addWidget(label);
        rpm_list = new QTableWidget(dialog);
        rpm_list->setObjectName(QStringLiteral("rpm_list"));
        setup_list(rpm_list);
        rpm_layout->addWidget(rpm_list);
        lists_layout->addLayout(rpm_layout);
        verticalLayout->addLayout(lists_layout);

        flipped_box = new QCheckBox(dialog);
        flipped_box->setObjectName(QStringLiteral("flipped_box"));
        verticalLayout->addWidget(flipped_box);

        err_label = new QLabel(dialog);
        err_label->setObjectName(QStringLiteral("err_label"));
        err_label->setAlignment(Qt::AlignCenter);
        err_label->setWordWrap(true);
        verticalLayout->addWidget(err_label);

        buttons_layout = new QHBoxLayout();
        buttons_layout->setObjectName(QStringLiteral("buttons_layout"));
        cancel_btn = new QPushButton(dialog);
        cancel_btn->setObjectName(QStringLiteral("cancel_btn"));
        buttons_layout->addWidget(cancel_btn);
        ok_btn = new QPushButton(dialog);
        ok_btn->setObjectName(QStringLiteral("ok_btn"));
        buttons_layout->addWidget(ok_btn);
        verticalLayout->addLayout(buttons_layout);

        retranslateUi(dialog);
        QMetaObject::connectSlotsByName(dialog);
    }

    void retranslateUi(QDialog *dialog)
    {
        dialog->setWindowTitle(QStringLiteral("Table Editor"));
        label_3->setText(QStringLiteral("Layout Preset Name:"));
        label_2->setText(QStringLiteral("MAP List"));
        label->setText(QStringLiteral("RPM List"));
        flipped_box->setText(QStringLiteral("Rotate Table (RPM As Columns)"));
        err_label->setText(QStringLiteral("Not Enough Values"));
        cancel_btn->setText(QStringLiteral("Cancel"));
        ok_btn->setToolTip(QStringLiteral(
            "<html><head/><body><p>If this is greyed out, see the layout error message above.</p></body></html>"));
        ok_btn->setText(QStringLiteral("Save"));
    }

private:
    // One column of breakpoints, one per 15-pixel row, filling the list's width.
    static void setup_list(QTableWidget *list)
    {
        list->setRowCount(70);
        list->setColumnCount(1);
        list->horizontalHeader()->setVisible(false);
        list->horizontalHeader()->setDefaultSectionSize(45);
        list->horizontalHeader()->setStretchLastSection(true);
        list->verticalHeader()->setVisible(false);
        list->verticalHeader()->setMinimumSectionSize(15);
        list->verticalHeader()->setDefaultSectionSize(15);
    }
};

} // namespace Ui
