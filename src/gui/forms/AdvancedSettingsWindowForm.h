/*
 * Builds the frame of the advanced settings window: a warning on top, a scrolling area for the
 * setting rows, and a reset button below. The area starts without rows; whoever uses the form adds
 * them to setting_rows_layout after setupUi. No signals are connected here, so the button has no
 * effect until the user of the form connects it. As texts come from retranslateUi, they can be set
 * again after a change of language.
 */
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

// The members are null before setupUi. Afterwards the window owns the widgets and layouts directly
// or through its children, and the form only points to them.
class AdvancedSettingsWindowForm {
public:
    QVBoxLayout *window_layout = nullptr;
    QLabel *warning_label = nullptr;
    QScrollArea *settings_scroller = nullptr;
    QWidget *setting_rows_page = nullptr;
    QVBoxLayout *setting_rows_page_layout = nullptr;
    QVBoxLayout *setting_rows_layout = nullptr;
    QSpacerItem *setting_rows_spacer = nullptr;
    QHBoxLayout *reset_layout = nullptr;
    QPushButton *reset_all_button = nullptr;
    QSpacerItem *reset_spacer = nullptr;

    void setupUi(QWidget *window)
    {
        if (window->objectName().isEmpty())
            window->setObjectName(QString::fromUtf8("settings_ui"));
        window->resize(504, 445);
        window_layout = new QVBoxLayout(window);
        window_layout->setObjectName(QString::fromUtf8("verticalLayout"));
        warning_label = new QLabel(window);
        warning_label->setObjectName(QString::fromUtf8("label"));
        warning_label->setWordWrap(true);

        window_layout->addWidget(warning_label);

        settings_scroller = new QScrollArea(window);
        settings_scroller->setObjectName(QString::fromUtf8("settings_list"));
        settings_scroller->setFrameShape(QFrame::StyledPanel);
        // A bar that is always there keeps the width for the rows the same, however many there
        // are.
        settings_scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        // Lets the scroll area size the page to its own width and to the height the rows need. The
        // fixed geometry given to the page below is therefore only a starting size.
        settings_scroller->setWidgetResizable(true);
        // Created without a parent; setWidget further down hands it to the scroll area, which then
        // owns it.
        setting_rows_page = new QWidget();
        setting_rows_page->setObjectName(QString::fromUtf8("settings_list_layout"));
        setting_rows_page->setGeometry(QRect(0, 0, 465, 356));
        setting_rows_page_layout = new QVBoxLayout(setting_rows_page);
        setting_rows_page_layout->setSpacing(0);
        setting_rows_page_layout->setObjectName(QString::fromUtf8("verticalLayout_2"));
        setting_rows_page_layout->setContentsMargins(0, 0, 0, 0);
        setting_rows_layout = new QVBoxLayout();
        setting_rows_layout->setObjectName(QString::fromUtf8("settings_list_container"));
        // Takes up the free height and so pushes the rows to the top. New rows must be inserted
        // before it: with three rows and the spacer, count() is 4 and the next row goes in at
        // index 3. A plain addWidget would put it below the spacer.
        setting_rows_spacer = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding);

        setting_rows_layout->addItem(setting_rows_spacer);

        setting_rows_page_layout->addLayout(setting_rows_layout);

        settings_scroller->setWidget(setting_rows_page);

        window_layout->addWidget(settings_scroller);

        reset_layout = new QHBoxLayout();
        reset_layout->setObjectName(QString::fromUtf8("horizontalLayout"));
        reset_all_button = new QPushButton(window);
        reset_all_button->setObjectName(QString::fromUtf8("reset_all_btn"));
        QIcon reset_icon;
        reset_icon.addFile(QString::fromUtf8(":/icons/delete_icon&16.png"), QSize(), QIcon::Normal, QIcon::Off);
        reset_all_button->setIcon(reset_icon);

        reset_layout->addWidget(reset_all_button);

        // Takes up the free width, so the button stays at the left at its natural size.
        reset_spacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);

        reset_layout->addItem(reset_spacer);

        window_layout->addLayout(reset_layout);

        retranslateUi(window);
    }

    void retranslateUi(QWidget *window)
    {
        // "settings_ui" is the translation context and must match the one in the translation
        // files; it does not follow the window's object name. Without a matching translation, the
        // English text is shown.
        window->setWindowTitle(QCoreApplication::translate("settings_ui", "Advanced Settings", nullptr));
        warning_label->setText(QCoreApplication::translate(
            "settings_ui",
            "WARNING!!! EDITING THESE SETTINGS IS STRICTLY FORBIDDEN AND WILL DEFINITELY VOID YOUR WARRANTY",
            nullptr));
        reset_all_button->setText(QCoreApplication::translate("settings_ui", "Reset to Defaults", nullptr));
    }
};

} // namespace Ui
