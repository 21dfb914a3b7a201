/*
 * Lays out one row of a settings list: a key label and a number box with a reset button on the
 * first line, a wrapped description under it and a horizontal rule at the bottom. setupUi creates
 * the widgets as children of the row, nests the first line's layout in the vertical one and
 * finally calls retranslateUi. The texts set there are placeholders for the key and the
 * description, and the number box starts at 0.
 */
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
    QVBoxLayout *row_layout = nullptr;
    QHBoxLayout *value_layout = nullptr;
    QLabel *key_label = nullptr;
    QSpacerItem *value_spacer = nullptr;
    QDoubleSpinBox *value_box = nullptr;
    QToolButton *default_button = nullptr;
    QLabel *description_label = nullptr;
    QFrame *separator = nullptr;

    void setupUi(QWidget *row)
    {
        if (row->objectName().isEmpty())
            row->setObjectName(QString::fromUtf8("settings_item"));
        row->resize(400, 70);
        QSizePolicy row_policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        row_policy.setHorizontalStretch(0);
        row_policy.setVerticalStretch(0);
        // setSizePolicy replaces the whole policy, so the height-for-width flag is carried over
        // from the old one; otherwise it would be lost.
        row_policy.setHeightForWidth(row->sizePolicy().hasHeightForWidth());
        row->setSizePolicy(row_policy);
        row_layout = new QVBoxLayout(row);
        row_layout->setObjectName(QString::fromUtf8("verticalLayout_2"));
        value_layout = new QHBoxLayout();
        value_layout->setObjectName(QString::fromUtf8("horizontalLayout"));
        key_label = new QLabel(row);
        key_label->setObjectName(QString::fromUtf8("parameter_label"));
        QFont key_font;
        // Where this family is not installed, Qt substitutes another font.
        key_font.setFamily(QString::fromUtf8("Lucida Console"));
        key_font.setPointSize(10);
        key_label->setFont(key_font);

        value_layout->addWidget(key_label);

        // The expanding spacer takes up the free width, which keeps the key at the left edge and
        // pushes the number box and the button to the right. The layout owns it, as a spacer is no
        // widget and has no parent.
        value_spacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);

        value_layout->addItem(value_spacer);

        value_box = new QDoubleSpinBox(row);
        value_box->setObjectName(QString::fromUtf8("parameter_value"));
        QSizePolicy value_policy(QSizePolicy::Minimum, QSizePolicy::Fixed);
        value_policy.setHorizontalStretch(0);
        value_policy.setVerticalStretch(0);
        value_policy.setHeightForWidth(value_box->sizePolicy().hasHeightForWidth());
        value_box->setSizePolicy(value_policy);
        QFont value_font;
        value_font.setPointSize(9);
        value_box->setFont(value_font);
        // Set before the range and the value, because the box rounds those to its number of
        // decimals. With four decimals, 0.12344 becomes 0.1234.
        value_box->setDecimals(4);
        value_box->setMinimum(-10000.000000000000000);
        // Values outside the range are clamped, so setting 20000 gives 10000.
        value_box->setMaximum(10000.000000000000000);
        // An arrow press moves the value by 0.01, for example from 1 to 1.01; the third and fourth
        // decimals can only be typed.
        value_box->setSingleStep(0.010000000000000);
        value_box->setValue(0.000000000000000);

        value_layout->addWidget(value_box);

        default_button = new QToolButton(row);
        default_button->setObjectName(QString::fromUtf8("default_btn"));
        QIcon default_icon;
        default_icon.addFile(QString::fromUtf8(":/icons/delete_icon&16.png"), QSize(), QIcon::Normal, QIcon::Off);
        default_button->setIcon(default_icon);

        value_layout->addWidget(default_button);

        row_layout->addLayout(value_layout);

        description_label = new QLabel(row);
        description_label->setObjectName(QString::fromUtf8("help_label"));
        description_label->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignVCenter);
        // Wrapping makes the label's height depend on its width, so a long description makes the
        // row taller rather than wider.
        description_label->setWordWrap(true);

        row_layout->addWidget(description_label);

        separator = new QFrame(row);
        separator->setObjectName(QString::fromUtf8("line"));
        separator->setFrameShadow(QFrame::Sunken);
        separator->setFrameShape(QFrame::HLine);

        row_layout->addWidget(separator);

        retranslateUi(row);
    }

    void retranslateUi(QWidget *row)
    {
        row->setWindowTitle(QCoreApplication::translate("settings_item", "Form", nullptr));
        key_label->setText(QCoreApplication::translate("settings_item", "TextLabel", nullptr));
#if QT_CONFIG(tooltip)
        // Compiled only where Qt is built with tooltips; the button's text is set either way.
        default_button->setToolTip(QCoreApplication::translate(
            "settings_item", "<html><head/><body><p>Set the default value.</p></body></html>", nullptr));
#endif
        default_button->setText(QCoreApplication::translate("settings_item", "Default", nullptr));
        description_label->setText(QCoreApplication::translate("settings_item", "TextLabel", nullptr));
    }
};

} // namespace Ui
