#pragma once

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QWidget>

namespace Ui {

class MappingRowForm {
public:
    QHBoxLayout *horizontalLayout = nullptr;
    QLabel *parameter = nullptr;
    QLabel *label_b = nullptr;
    QLineEdit *map = nullptr;
    QToolButton *toolButton = nullptr;
    QToolButton *auto_btn = nullptr;

    void setupUi(QWidget *row)
    {
        if (row->objectName().isEmpty())
            row->setObjectName(QStringLiteral("field_mapping"));
        row->resize(400, 47);

        horizontalLayout = new QHBoxLayout(row);
        horizontalLayout->setSpacing(4);
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        horizontalLayout->setContentsMargins(4, 4, 4, 4);

        parameter = new QLabel(row);
        parameter->setObjectName(QStringLiteral("parameter"));
        horizontalLayout->addWidget(parameter);

        label_b = new QLabel(row);
        label_b->setObjectName(QStringLiteral("label_b"));
        horizontalLayout->addWidget(label_b);

        map = new QLineEdit(row);
        map->setObjectName(QStringLiteral("map"));
        map->setReadOnly(true);
        horizontalLayout->addWidget(map);

        toolButton = new QToolButton(row);
        toolButton->setObjectName(QStringLiteral("toolButton"));
        toolButton->setIcon(QIcon(QStringLiteral(":/icons/cog_icon&16.png")));
        horizontalLayout->addWidget(toolButton);

        auto_btn = new QToolButton(row);
        auto_btn->setObjectName(QStringLiteral("auto_btn"));
        auto_btn->setIcon(QIcon(QStringLiteral(":/icons/zoom_icon&16.png")));
        horizontalLayout->addWidget(auto_btn);

        retranslateUi(row);
        QMetaObject::connectSlotsByName(row);
    }

    void retranslateUi(QWidget *row)
    {
        row->setWindowTitle(QStringLiteral("Form"));
        parameter->setText(QStringLiteral("TextLabel"));
        label_b->setText(QStringLiteral("="));
        toolButton->setToolTip(
            QStringLiteral("<html><head/><body><p>Alter the current field mapping.</p></body></html>"));
        toolButton->setText(QStringLiteral("..."));
        auto_btn->setToolTip(
            QStringLiteral("<html><head/><body><p>Perform auto-detection routine again</p></body></html>"));
        auto_btn->setText(QStringLiteral("..."));
    }
};

} // namespace Ui
