#pragma once

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QFont>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSizePolicy>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QWidget>

namespace Ui {

class MainWindowForm {
public:
    QWidget *centralWidget = nullptr;
    QHBoxLayout *horizontalLayout = nullptr;

    QVBoxLayout *left_column = nullptr;
    QGroupBox *groupBox = nullptr;
    QVBoxLayout *verticalLayout = nullptr;
    QHBoxLayout *horizontalLayout_2 = nullptr;
    QPushButton *add_log_btn = nullptr;
    QPushButton *remove_log_btn = nullptr;
    QListWidget *log_file_list = nullptr;
    QGroupBox *groupBox_5 = nullptr;
    QVBoxLayout *verticalLayout_2 = nullptr;
    QScrollArea *mapping_scroller = nullptr;
    QWidget *mapping_layout = nullptr;
    QVBoxLayout *verticalLayout_3 = nullptr;
    QVBoxLayout *mapping_container = nullptr;
    QSpacerItem *verticalSpacer = nullptr;

    QVBoxLayout *right_column = nullptr;
    QGroupBox *groupBox_2 = nullptr;
    QVBoxLayout *verticalLayout_4 = nullptr;
    QPushButton *pushButton = nullptr;
    QFrame *line = nullptr;
    QHBoxLayout *horizontalLayout_3 = nullptr;
    QPushButton *advanced_settings_btn = nullptr;
    QPushButton *about_btn = nullptr;
    QGroupBox *groupBox_3 = nullptr;
    QHBoxLayout *horizontalLayout_4 = nullptr;
    QLabel *label = nullptr;
    QRadioButton *trim_type_normal = nullptr;
    QRadioButton *trim_type_percent1 = nullptr;
    QRadioButton *trim_type_percent2 = nullptr;
    QButtonGroup *trimtype_grp = nullptr;
    QGroupBox *groupBox_4 = nullptr;
    QVBoxLayout *verticalLayout_5 = nullptr;
    QHBoxLayout *horizontalLayout_5 = nullptr;
    QPushButton *auto_filters_btn = nullptr;
    QPushButton *clear_all_filters_btn = nullptr;
    QPushButton *add_filter_btn = nullptr;
    QScrollArea *filter_scroller = nullptr;
    QWidget *filter_layout = nullptr;
    QVBoxLayout *verticalLayout_6 = nullptr;
    QVBoxLayout *filter_container = nullptr;
    QSpacerItem *verticalSpacer_2 = nullptr;

    void setupUi(QMainWindow *window)
    {
        if (window->objectName().isEmpty())
            window->setObjectName(QStringLiteral("MainWindow"));
        window->resize(621, 553);

        centralWidget = new QWidget(window);
        centralWidget->setObjectName(QStringLiteral("centralWidget"));
        horizontalLayout = new QHBoxLayout(centralWidget);
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));

        setup_left_column();
        setup_right_column(window);

        window->setCentralWidget(centralWidget);
        retranslateUi(window);
        QMetaObject::connectSlotsByName(window);
    }

    void retranslateUi(QMainWindow *window)
    {
        window->setWindowTitle(QStringLiteral("Velko's Korvane"));
        groupBox->setTitle(QStringLiteral("Log Files"));
        add_log_btn->setText(QStringLiteral("Add..."));
        remove_log_btn->setText(QStringLiteral("Remove"));
        groupBox_5->setTitle(QStringLiteral("Field Mappings"));
        groupBox_2->setTitle(QStringLiteral("Operations"));
        pushButton->setText(QStringLiteral("Process Logs and Open Analyzer"));
        advanced_settings_btn->setText(QStringLiteral("Advanced Settings"));
        about_btn->setText(QStringLiteral("About"));
        groupBox_3->setTitle(QStringLiteral("Configuration"));
        label->setText(QStringLiteral("Trim"));
        trim_type_normal->setToolTip(QStringLiteral(
            "<html><head/><body><p>Use this if your logged trims are in normal 8 bit RAW format, such as 128 is "
            "ideal, 108 is fuel removed, 138 is fuel added.</p></body></html>"));
        trim_type_normal->setText(QStringLiteral("0-255"));
        trim_type_percent1->setToolTip(QStringLiteral(
            "<html><head/><body><p>Use this if your logged trims are in signed percentage, where 0% is perfect, "
            "1% is fuel added, and -1% is fuel removed.</p></body></html>"));
        trim_type_percent1->setText(QStringLiteral("Percent +/-"));
        trim_type_percent2->setToolTip(QStringLiteral(
            "<html><head/><body><p>Use this if your trims are in full percentage format, where 100% is normal, "
            "90% is fuel removed, 110% is fuel added.</p></body></html>"));
        trim_type_percent2->setText(QStringLiteral("Percent"));
        groupBox_4->setTitle(QStringLiteral("Filters (Fuel Trim Only)"));
        auto_filters_btn->setToolTip(QStringLiteral(
            "<html><head/><body><p>Determine likely filters from the loaded log file.</p><p><br/></p>"
            "<p>This clears all existing filters.</p></body></html>"));
        auto_filters_btn->setText(QStringLiteral("Autodetect"));
        clear_all_filters_btn->setToolTip(
            QStringLiteral("<html><head/><body><p>Clear all existing filters.</p></body></html>"));
        clear_all_filters_btn->setText(QStringLiteral("Clear"));
        add_filter_btn->setToolTip(QStringLiteral(
            "<html><head/><body><p>Add a new filter (you will be promted for details)</p></body></html>"));
        add_filter_btn->setText(QStringLiteral("Add..."));
    }

private:
    void setup_left_column()
    {
        left_column = new QVBoxLayout();
        left_column->setObjectName(QStringLiteral("left_column"));

        groupBox = new QGroupBox(centralWidget);
        groupBox->setObjectName(QStringLiteral("groupBox"));
        verticalLayout = new QVBoxLayout(groupBox);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        horizontalLayout_2 = new QHBoxLayout();
        horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
        add_log_btn = new QPushButton(groupBox);
        add_log_btn->setObjectName(QStringLiteral("add_log_btn"));
        add_log_btn->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        horizontalLayout_2->addWidget(add_log_btn);
        remove_log_btn = new QPushButton(groupBox);
        remove_log_btn->setObjectName(QStringLiteral("remove_log_btn"));
        horizontalLayout_2->addWidget(remove_log_btn);
        verticalLayout->addLayout(horizontalLayout_2);
        log_file_list = new QListWidget(groupBox);
        log_file_list->setObjectName(QStringLiteral("log_file_list"));
        log_file_list->setMinimumSize(QSize(0, 100));
        log_file_list->setMaximumSize(QSize(16777215, 100));
        log_file_list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        log_file_list->setDragDropMode(QAbstractItemView::DropOnly);
        log_file_list->setSelectionMode(QAbstractItemView::MultiSelection);
        verticalLayout->addWidget(log_file_list);
        left_column->addWidget(groupBox);

        groupBox_5 = new QGroupBox(centralWidget);
        groupBox_5->setObjectName(QStringLiteral("groupBox_5"));
        groupBox_5->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
        verticalLayout_2 = new QVBoxLayout(groupBox_5);
        verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
        mapping_scroller = new QScrollArea(groupBox_5);
        mapping_scroller->setObjectName(QStringLiteral("mapping_scroller"));
        mapping_scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        mapping_scroller->setWidgetResizable(true);
        mapping_layout = new QWidget();
        mapping_layout->setObjectName(QStringLiteral("mapping_layout"));
        verticalLayout_3 = new QVBoxLayout(mapping_layout);
        verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
        mapping_container = new QVBoxLayout();
        mapping_container->setObjectName(QStringLiteral("mapping_container"));
        verticalLayout_3->addLayout(mapping_container);
        verticalSpacer = new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
        verticalLayout_3->addItem(verticalSpacer);
        mapping_scroller->setWidget(mapping_layout);
        verticalLayout_2->addWidget(mapping_scroller);
        left_column->addWidget(groupBox_5);

        horizontalLayout->addLayout(left_column);
    }

    void setup_right_column(QMainWindow *window)
    {
        right_column = new QVBoxLayout();
        right_column->setObjectName(QStringLiteral("right_column"));

        groupBox_2 = new QGroupBox(centralWidget);
        groupBox_2->setObjectName(QStringLiteral("groupBox_2"));
        verticalLayout_4 = new QVBoxLayout(groupBox_2);
        verticalLayout_4->setObjectName(QStringLiteral("verticalLayout_4"));
        pushButton = new QPushButton(groupBox_2);
        pushButton->setObjectName(QStringLiteral("pushButton"));
        QFont bold;
        bold.setBold(true);
        pushButton->setFont(bold);
        verticalLayout_4->addWidget(pushButton);
        line = new QFrame(groupBox_2);
        line->setObjectName(QStringLiteral("line"));
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        verticalLayout_4->addWidget(line);
        horizontalLayout_3 = new QHBoxLayout();
        horizontalLayout_3->setObjectName(QStringLiteral("horizontalLayout_3"));
        advanced_settings_btn = new QPushButton(groupBox_2);
        advanced_settings_btn->setObjectName(QStringLiteral("advanced_settings_btn"));
        horizontalLayout_3->addWidget(advanced_settings_btn);
        about_btn = new QPushButton(groupBox_2);
        about_btn->setObjectName(QStringLiteral("about_btn"));
        horizontalLayout_3->addWidget(about_btn);
        verticalLayout_4->addLayout(horizontalLayout_3);
        right_column->addWidget(groupBox_2);

        groupBox_3 = new QGroupBox(centralWidget);
        groupBox_3->setObjectName(QStringLiteral("groupBox_3"));
        horizontalLayout_4 = new QHBoxLayout(groupBox_3);
        horizontalLayout_4->setObjectName(QStringLiteral("horizontalLayout_4"));
        label = new QLabel(groupBox_3);
        label->setObjectName(QStringLiteral("label"));
        horizontalLayout_4->addWidget(label);
        trimtype_grp = new QButtonGroup(window);
        trimtype_grp->setObjectName(QStringLiteral("trimtype_grp"));
        trim_type_normal = new QRadioButton(groupBox_3);
        trim_type_normal->setObjectName(QStringLiteral("trim_type_normal"));
        trim_type_normal->setChecked(true);
        trimtype_grp->addButton(trim_type_normal);
        horizontalLayout_4->addWidget(trim_type_normal);
        trim_type_percent1 = new QRadioButton(groupBox_3);
        trim_type_percent1->setObjectName(QStringLiteral("trim_type_percent1"));
        trimtype_grp->addButton(trim_type_percent1);
        horizontalLayout_4->addWidget(trim_type_percent1);
        trim_type_percent2 = new QRadioButton(groupBox_3);
        trim_type_percent2->setObjectName(QStringLiteral("trim_type_percent2"));
        trimtype_grp->addButton(trim_type_percent2);
        horizontalLayout_4->addWidget(trim_type_percent2);
        right_column->addWidget(groupBox_3);

        groupBox_4 = new QGroupBox(centralWidget);
        groupBox_4->setObjectName(QStringLiteral("groupBox_4"));
        verticalLayout_5 = new QVBoxLayout(groupBox_4);
        verticalLayout_5->setObjectName(QStringLiteral("verticalLayout_5"));
        horizontalLayout_5 = new QHBoxLayout();
        horizontalLayout_5->setObjectName(QStringLiteral("horizontalLayout_5"));
        auto_filters_btn = new QPushButton(groupBox_4);
        auto_filters_btn->setObjectName(QStringLiteral("auto_filters_btn"));
        horizontalLayout_5->addWidget(auto_filters_btn);
        clear_all_filters_btn = new QPushButton(groupBox_4);
        clear_all_filters_btn->setObjectName(QStringLiteral("clear_all_filters_btn"));
        horizontalLayout_5->addWidget(clear_all_filters_btn);
        add_filter_btn = new QPushButton(groupBox_4);
        add_filter_btn->setObjectName(QStringLiteral("add_filter_btn"));
        add_filter_btn->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        horizontalLayout_5->addWidget(add_filter_btn);
        verticalLayout_5->addLayout(horizontalLayout_5);
        filter_scroller = new QScrollArea(groupBox_4);
        filter_scroller->setObjectName(QStringLiteral("filter_scroller"));
        filter_scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        filter_scroller->setWidgetResizable(true);
        filter_layout = new QWidget();
        filter_layout->setObjectName(QStringLiteral("filter_layout"));
        verticalLayout_6 = new QVBoxLayout(filter_layout);
        verticalLayout_6->setObjectName(QStringLiteral("verticalLayout_6"));
        filter_container = new QVBoxLayout();
        filter_container->setObjectName(QStringLiteral("filter_container"));
        verticalLayout_6->addLayout(filter_container);
        verticalSpacer_2 = new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
        verticalLayout_6->addItem(verticalSpacer_2);
        filter_scroller->setWidget(filter_layout);
        verticalLayout_5->addWidget(filter_scroller);
        right_column->addWidget(groupBox_4);

        horizontalLayout->addLayout(right_column);
    }
};

} // namespace Ui
