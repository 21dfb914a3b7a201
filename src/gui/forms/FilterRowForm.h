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
    QHBoxLayout *horizontalLayout = nullptr;
    QToolButton *delete_btn = nullptr;
    QPushButton *field_btn = nullptr;
    QPushButton *operation_btn = nullptr;
    QDoubleSpinBox *value_field = nullptr;

    void setupUi(QWidget *form)
    {
        if (form->objectName().isEmpty())
            form->setObjectName(QStringLiteral("data_filter"));
        form->resize(422, 45);
        horizontalLayout = new QHBoxLayout(form);
        horizontalLayout->setSpacing(4);
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        horizontalLayout->setContentsMargins(0, 0, 0, 0);

        delete_btn = new QToolButton(form);
        delete_btn->setObjectName(QStringLiteral("delete_btn"));
        QIcon delete_icon;
        delete_icon.addFile(QStringLiteral(":/icons/delete_icon&16.png"), QSize(), QIcon::Normal, QIcon::Off);
        delete_btn->setIcon(delete_icon);
        delete_btn->setAutoRaise(false);
        horizontalLayout->addWidget(delete_btn);

        field_btn = new QPushButton(form);
        field_btn->setObjectName(QStringLiteral("field_btn"));
        QSizePolicy field_policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        field_policy.setHorizontalStretch(0);
        field_policy.setVerticalStretch(0);
        field_policy.setHeightForWidth(field_btn->sizePolicy().hasHeightForWidth());
        field_btn->setSizePolicy(field_policy);
        field_btn->setFlat(false);
        horizontalLayout->addWidget(field_btn);

        operation_btn = new QPushButton(form);
        operation_btn->setObjectName(QStringLiteral("operation_btn"));
        QSizePolicy operation_policy(QSizePolicy::Minimum, QSizePolicy::Fixed);
        operation_policy.setHorizontalStretch(0);
        operation_policy.setVerticalStretch(0);
        operation_policy.setHeightForWidth(operation_btn->sizePolicy().hasHeightForWidth());
        operation_btn->setSizePolicy(operation_policy);
        operation_btn->setMaximumSize(QSize(40, 16777215));
        operation_btn->setFlat(false);
        horizontalLayout->addWidget(operation_btn);

        value_field = new QDoubleSpinBox(form);
        value_field->setObjectName(QStringLiteral("value_field"));
        QFont value_font;
        value_font.setPointSize(9);
        value_font.setBold(false);
        value_font.setWeight(QFont::Normal);
        value_field->setFont(value_font);
        value_field->setButtonSymbols(QAbstractSpinBox::PlusMinus);
        value_field->setGroupSeparatorShown(true);
        value_field->setDecimals(2);
        value_field->setMinimum(-99999.0);
        value_field->setMaximum(99999.0);
        value_field->setSingleStep(0.5);
        value_field->setValue(0.0);
        horizontalLayout->addWidget(value_field);

        retranslateUi(form);

        QMetaObject::connectSlotsByName(form);
    }

    void retranslateUi(QWidget *form)
    {
        form->setWindowTitle(QCoreApplication::translate("data_filter", "Form", nullptr));
        delete_btn->setToolTip(QCoreApplication::translate("data_filter",
            "<html><head/><body><p>Clicking this deletes the current filter.</p></body></html>", nullptr));
        delete_btn->setText(QCoreApplication::translate("data_filter", "X", nullptr));
        field_btn->setToolTip(QCoreApplication::translate("data_filter",
            "<html><head/><body><p>This represents the currently selected field.  Clicking it brings up the "
            "field search dialog.</p></body></html>", nullptr));
        field_btn->setText(QCoreApplication::translate("data_filter", "PushButton", nullptr));
        operation_btn->setToolTip(QCoreApplication::translate("data_filter",
            "<html><head/><body><p>This is the filter operation (equals, greater than, whatever)</p></body></html>",
            nullptr));
        operation_btn->setText(QCoreApplication::translate("data_filter", "...", nullptr));
        value_field->setToolTip(QCoreApplication::translate("data_filter",
            "<html><head/><body><p>The operation value.</p></body></html>", nullptr));
    }
};

} // namespace Ui
