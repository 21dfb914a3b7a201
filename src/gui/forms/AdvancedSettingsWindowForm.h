#pragma once

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QWidget>

namespace Ui {

class AdvancedSettingsWindowForm {
public:
    QVBoxLayout *verticalLayout = nullptr;
    QLabel *label = nullptr;
    QScrollArea *settings_list = nullptr;
    QWidget *settings_list_layout = nullptr;
    QVBoxLayout *verticalLayout_2 = nullptr;
    QVBoxLayout *settings_list_container = nullptr;
    QSpacerItem *verticalSpacer = nullptr;
    QHBoxLayout *horizontalLayout = nullptr;
    QPushButton *reset_all_btn = nullptr;
    QSpacerItem *horizontalSpacer = nullptr;

    void setupUi(QWidget *AdvancedSettingsWindow)
    {
        if (AdvancedSettingsWindow->objectName().isEmpty())
            AdvancedSettingsWindow->setObjectName(QString::fromUtf8("settings_ui"));
        AdvancedSettingsWindow->resize(504, 445);
        verticalLayout = new QVBoxLayout(AdvancedSettingsWindow);
        verticalLayout->setObjectName(QString::fromUtf8("verticalLayout"));
        label = new QLabel(AdvancedSettingsWindow);
        label->setObjectName(QString::fromUtf8("label"));
        label->setWordWrap(true);

        verticalLayout->addWidget(label);

        settings_list = new QScrollArea(AdvancedSettingsWindow);
        settings_list->setObjectName(QString::fromUtf8("settings_list"));
        settings_list->setFrameShape(QFrame::StyledPanel);
        settings_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        settings_list->setWidgetResizable(true);
        settings_list_layout = new QWidget();
        settings_list_layout->setObjectName(QString::fromUtf8("settings_list_layout"));
        settings_list_layout->setGeometry(QRect(0, 0, 465, 356));
        verticalLayout_2 = new QVBoxLayout(settings_list_layout);
        verticalLayout_2->setSpacing(0);
        verticalLayout_2->setObjectName(QString::fromUtf8("verticalLayout_2"));
        verticalLayout_2->setContentsMargins(0, 0, 0, 0);
        settings_list_container = new QVBoxLayout();
        settings_list_container->setObjectName(QString::fromUtf8("settings_list_container"));
        verticalSpacer = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding);

        settings_list_container->addItem(verticalSpacer);

        verticalLayout_2->addLayout(settings_list_container);

        settings_list->setWidget(settings_list_layout);

        verticalLayout->addWidget(settings_list);

        horizontalLayout = new QHBoxLayout();
        horizontalLayout->setObjectName(QString::fromUtf8("horizontalLayout"));
        reset_all_btn = new QPushButton(AdvancedSettingsWindow);
        reset_all_btn->setObjectName(QString::fromUtf8("reset_all_btn"));
        QIcon icon;
        icon.addFile(QString::fromUtf8(":/icons/delete_icon&16.png"), QSize(), QIcon::Normal, QIcon::Off);
        reset_all_btn->setIcon(icon);

        horizontalLayout->addWidget(reset_all_btn);

        horizontalSpacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);

        horizontalLayout->addItem(horizontalSpacer);

        verticalLayout->addLayout(horizontalLayout);

        retranslateUi(AdvancedSettingsWindow);

        QMetaObject::connectSlotsByName(AdvancedSettingsWindow);
    }

    void retranslateUi(QWidget *AdvancedSettingsWindow)
    {
        AdvancedSettingsWindow->setWindowTitle(QCoreApplication::translate("settings_ui", "Advanced Settings", nullptr));
        label->setText(QCoreApplication::translate(
            "settings_ui",
            "WARNING!!! EDITING THESE SETTINGS IS STRICTLY FORBIDDEN AND WILL DEFINITELY VOID YOUR WARRANTY",
            nullptr));
        reset_all_btn->setText(QCoreApplication::translate("settings_ui", "Reset to Defaults", nullptr));
    }
};

} // namespace Ui
