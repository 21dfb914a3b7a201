#pragma once

#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

namespace Ui {

class SettingRowForm {
public:
    QVBoxLayout *verticalLayout_2 = nullptr;
    QHBoxLayout *horizontalLayout = nullptr;
    QLabel *parameter_label = nullptr;
    QSpacerItem *horizontalSpacer = nullptr;
    QDoubleSpinBox *parameter_value = nullptr;
    QToolButton *default_btn = nullptr;
    QLabel *help_label = nullptr;
    QFrame *line = nullptr;

    void setupUi(QWidget *SettingRow)
    {
        if (SettingRow->objectName().isEmpty())
            SettingRow->setObjectName(QString::fromUtf8("settings_item"));
        SettingRow->resize(400, 70);
        QSizePolicy sizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        sizePolicy.setHorizontalStretch(0);
        sizePolicy.setVerticalStretch(0);
        sizePolicy.setHeightForWidth(SettingRow->sizePolicy().hasHeightForWidth());
        SettingRow->setSizePolicy(sizePolicy);
        verticalLayout_2 = new QVBoxLayout(SettingRow);
        verticalLayout_2->setObjectName(QString::fromUtf8("verticalLayout_2"));
        horizontalLayout = new QHBoxLayout();
        horizontalLayout->setObjectName(QString::fromUtf8("horizontalLayout"));
        parameter_label = new QLabel(SettingRow);
        parameter_label->setObjectName(QString::fromUtf8("parameter_label"));
        QFont font;
        font.setFamily(QString::fromUtf8("Lucida Console"));
        font.setPointSize(10);
        parameter_label->setFont(font);

        horizontalLayout->addWidget(parameter_label);

        horizontalSpacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);

        horizontalLayout->addItem(horizontalSpacer);

        parameter_value = new QDoubleSpinBox(SettingRow);
        parameter_value->setObjectName(QString::fromUtf8("parameter_value"));
        QSizePolicy sizePolicy1(QSizePolicy::Minimum, QSizePolicy::Fixed);
        sizePolicy1.setHorizontalStretch(0);
        sizePolicy1.setVerticalStretch(0);
        sizePolicy1.setHeightForWidth(parameter_value->sizePolicy().hasHeightForWidth());
        parameter_value->setSizePolicy(sizePolicy1);
        QFont font1;
        font1.setPointSize(9);
        parameter_value->setFont(font1);
        parameter_value->setDecimals(4);
        parameter_value->setMinimum(-10000.000000000000000);
        parameter_value->setMaximum(10000.000000000000000);
        parameter_value->setSingleStep(0.010000000000000);
        parameter_value->setValue(0.000000000000000);

        horizontalLayout->addWidget(parameter_value);

        default_btn = new QToolButton(SettingRow);
        default_btn->setObjectName(QString::fromUtf8("default_btn"));
        QIcon icon;
        icon.addFile(QString::fromUtf8(":/icons/delete_icon&16.png"), QSize(), QIcon::Normal, QIcon::Off);
        default_btn->setIcon(icon);

        horizontalLayout->addWidget(default_btn);

        verticalLayout_2->addLayout(horizontalLayout);

        help_label = new QLabel(SettingRow);
        help_label->setObjectName(QString::fromUtf8("help_label"));
        help_label->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignVCenter);
        help_label->setWordWrap(true);

        verticalLayout_2->addWidget(help_label);

        line = new QFrame(SettingRow);
        line->setObjectName(QString::fromUtf8("line"));
        line->setFrameShadow(QFrame::Sunken);
        line->setFrameShape(QFrame::HLine);

        verticalLayout_2->addWidget(line);

        retranslateUi(SettingRow);

        QMetaObject::connectSlotsByName(SettingRow);
    }

    void retranslateUi(QWidget *SettingRow)
    {
        SettingRow->setWindowTitle(QCoreApplication::translate("settings_item", "Form", nullptr));
        parameter_label->setText(QCoreApplication::translate("settings_item", "TextLabel", nullptr));
#if QT_CONFIG(tooltip)
        default_btn->setToolTip(QCoreApplication::translate(
            "settings_item", "<html><head/><body><p>Set the default value.</p></body></html>", nullptr));
#endif
        default_btn->setText(QCoreApplication::translate("settings_item", "Default", nullptr));
        help_label->setText(QCoreApplication::translate("settings_item", "TextLabel", nullptr));
    }
};

} // namespace Ui
