#pragma once

#include <QAbstractItemView>
#include <QBrush>
#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSizePolicy>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWidget>

namespace Ui {

class AnalysisWindowForm {
public:
    QVBoxLayout *verticalLayout = nullptr;
    QTabWidget *main_switcher = nullptr;

    QWidget *status_page = nullptr;
    QVBoxLayout *verticalLayout_2 = nullptr;
    QPlainTextEdit *status_display = nullptr;

    QWidget *ve_page = nullptr;
    QVBoxLayout *verticalLayout_3 = nullptr;
    QTableWidget *ve_table_out = nullptr;
    QStackedWidget *table_config_stacker = nullptr;
    QWidget *ve_config_page = nullptr;
    QHBoxLayout *horizontalLayout = nullptr;
    QLabel *label_2 = nullptr;
    QComboBox *ve_preset_box = nullptr;
    QPushButton *ve_table_edit_btn = nullptr;
    QPushButton *ve_table_delete_btn = nullptr;
    QPushButton *ve_table_new_btn = nullptr;
    QLabel *label = nullptr;
    QComboBox *ve_engine_select = nullptr;
    QSpacerItem *horizontalSpacer = nullptr;
    QWidget *maf_config_page = nullptr;
    QHBoxLayout *horizontalLayout_2 = nullptr;
    QPushButton *table_to_clipboard_btn = nullptr;
    QLabel *label_3 = nullptr;
    QRadioButton *ve_analysis_sw = nullptr;
    QButtonGroup *fuel_analyer_selection_group = nullptr;
    QRadioButton *maf_analysis_sw = nullptr;
    QSpacerItem *horizontalSpacer_2 = nullptr;

    QWidget *visualization_page = nullptr;
    QVBoxLayout *verticalLayout_4 = nullptr;
    QGraphicsView *knockscope = nullptr;
    QHBoxLayout *horizontalLayout_3 = nullptr;
    QPushButton *knock_exec_btn = nullptr;
    QSpacerItem *horizontalSpacer_3 = nullptr;

    void setupUi(QWidget *form)
    {
        if (form->objectName().isEmpty())
            form->setObjectName(QStringLiteral("analyzer"));
        form->resize(719, 449);
        verticalLayout = new QVBoxLayout(form);
        verticalLayout->setSpacing(0);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        verticalLayout->setContentsMargins(0, 0, 0, 0);

        main_switcher = new QTabWidget(form);
        main_switcher->setObjectName(QStringLiteral("main_switcher"));

        setup_status_page();
        setup_ve_page(form);
        setup_visualization_page();

        verticalLayout->addWidget(main_switcher);

        retranslateUi(form);

        main_switcher->setCurrentIndex(0);
        table_config_stacker->setCurrentIndex(0);

        QMetaObject::connectSlotsByName(form);
    }

    void retranslateUi(QWidget *form)
    {
        form->setWindowTitle(QCoreApplication::translate("analyzer", "Analysis", nullptr));
        main_switcher->setTabText(main_switcher->indexOf(status_page),
                                  QCoreApplication::translate("analyzer", "Analysis Log", nullptr));
        label_2->setText(QCoreApplication::translate("analyzer", "Table Layout", nullptr));
        ve_table_edit_btn->setText(QCoreApplication::translate("analyzer", "Edit...", nullptr));
        ve_table_delete_btn->setText(QCoreApplication::translate("analyzer", "Delete", nullptr));
        ve_table_new_btn->setText(QCoreApplication::translate("analyzer", "New...", nullptr));
        label->setText(QCoreApplication::translate("analyzer", "Analysis Method", nullptr));
        table_to_clipboard_btn->setToolTip(QCoreApplication::translate(
            "analyzer",
            "<html><head/><body><p>When tabular data (from a table in Excel or TunerPRO, for example) is copied to "
            "the clipboard, this function applies the changes to it.</p><p><br/>The layout of the data must "
            "exactly match the sizes of the chart configure, or the clipboard data will be untouched and an error "
            "will occur.</p></body></html>",
            nullptr));
        table_to_clipboard_btn->setText(QCoreApplication::translate("analyzer", "Modify Clipboard Data", nullptr));
        label_3->setText(QCoreApplication::translate("analyzer", "Analysis Type:", nullptr));
        ve_analysis_sw->setText(QCoreApplication::translate("analyzer", "VE", nullptr));
        maf_analysis_sw->setText(QCoreApplication::translate("analyzer", "MAF", nullptr));
        main_switcher->setTabText(main_switcher->indexOf(ve_page),
                                  QCoreApplication::translate("analyzer", "Table Analysis", nullptr));
        knock_exec_btn->setToolTip(QCoreApplication::translate(
            "analyzer", "<html><head/><body><p>This maps all of the knock points in an explody map.</p></body></html>",
            nullptr));
        knock_exec_btn->setText(QCoreApplication::translate("analyzer", "Knock Count Map", nullptr));
        main_switcher->setTabText(main_switcher->indexOf(visualization_page),
                                  QCoreApplication::translate("analyzer", "Visual Analysis", nullptr));
    }

private:
    void setup_status_page()
    {
        status_page = new QWidget();
        status_page->setObjectName(QStringLiteral("status_page"));
        verticalLayout_2 = new QVBoxLayout(status_page);
        verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));

        status_display = new QPlainTextEdit(status_page);
        status_display->setObjectName(QStringLiteral("status_display"));
        status_display->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        status_display->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        status_display->setReadOnly(true);
        verticalLayout_2->addWidget(status_display);

        main_switcher->addTab(status_page, QString());
    }

    void setup_ve_page(QWidget *form)
    {
        ve_page = new QWidget();
        ve_page->setObjectName(QStringLiteral("ve_page"));
        verticalLayout_3 = new QVBoxLayout(ve_page);
        verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));

        ve_table_out = new QTableWidget(ve_page);
        ve_table_out->setObjectName(QStringLiteral("ve_table_out"));
        ve_table_out->setWordWrap(false);
        ve_table_out->setSelectionMode(QAbstractItemView::NoSelection);
        ve_table_out->horizontalHeader()->setMinimumSectionSize(25);
        ve_table_out->horizontalHeader()->setDefaultSectionSize(35);
        ve_table_out->horizontalHeader()->setStretchLastSection(false);
        ve_table_out->verticalHeader()->setMinimumSectionSize(20);
        ve_table_out->verticalHeader()->setDefaultSectionSize(20);
        ve_table_out->verticalHeader()->setStretchLastSection(false);
        verticalLayout_3->addWidget(ve_table_out);

        table_config_stacker = new QStackedWidget(ve_page);
        table_config_stacker->setObjectName(QStringLiteral("table_config_stacker"));
        QSizePolicy stacker_policy(QSizePolicy::Expanding, QSizePolicy::Maximum);
        stacker_policy.setHorizontalStretch(0);
        stacker_policy.setVerticalStretch(0);
        stacker_policy.setHeightForWidth(table_config_stacker->sizePolicy().hasHeightForWidth());
        table_config_stacker->setSizePolicy(stacker_policy);
        setup_ve_config_page();
        maf_config_page = new QWidget();
        maf_config_page->setObjectName(QStringLiteral("maf_config_page"));
        table_config_stacker->addWidget(maf_config_page);
        verticalLayout_3->addWidget(table_config_stacker);

        horizontalLayout_2 = new QHBoxLayout();
        horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
        table_to_clipboard_btn = new QPushButton(ve_page);
        table_to_clipboard_btn->setObjectName(QStringLiteral("table_to_clipboard_btn"));
        horizontalLayout_2->addWidget(table_to_clipboard_btn);
        label_3 = new QLabel(ve_page);
        label_3->setObjectName(QStringLiteral("label_3"));
        horizontalLayout_2->addWidget(label_3);
        ve_analysis_sw = new QRadioButton(ve_page);
        fuel_analyer_selection_group = new QButtonGroup(form);
        fuel_analyer_selection_group->setObjectName(QStringLiteral("fuel_analyer_selection_group"));
        fuel_analyer_selection_group->addButton(ve_analysis_sw);
        ve_analysis_sw->setObjectName(QStringLiteral("ve_analysis_sw"));
        horizontalLayout_2->addWidget(ve_analysis_sw);
        maf_analysis_sw = new QRadioButton(ve_page);
        fuel_analyer_selection_group->addButton(maf_analysis_sw);
        maf_analysis_sw->setObjectName(QStringLiteral("maf_analysis_sw"));
        maf_analysis_sw->setEnabled(false);
        horizontalLayout_2->addWidget(maf_analysis_sw);
        horizontalSpacer_2 = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
        horizontalLayout_2->addItem(horizontalSpacer_2);
        verticalLayout_3->addLayout(horizontalLayout_2);

        main_switcher->addTab(ve_page, QString());
    }

    void setup_ve_config_page()
    {
        ve_config_page = new QWidget();
        ve_config_page->setObjectName(QStringLiteral("ve_config_page"));
        horizontalLayout = new QHBoxLayout(ve_config_page);
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        horizontalLayout->setContentsMargins(0, 0, 0, 0);

        label_2 = new QLabel(ve_config_page);
        label_2->setObjectName(QStringLiteral("label_2"));
        label_2->setAlignment(Qt::AlignRight | Qt::AlignTrailing | Qt::AlignVCenter);
        horizontalLayout->addWidget(label_2);
        ve_preset_box = new QComboBox(ve_config_page);
        ve_preset_box->setObjectName(QStringLiteral("ve_preset_box"));
        horizontalLayout->addWidget(ve_preset_box);
        ve_table_edit_btn = new QPushButton(ve_config_page);
        ve_table_edit_btn->setObjectName(QStringLiteral("ve_table_edit_btn"));
        horizontalLayout->addWidget(ve_table_edit_btn);
        ve_table_delete_btn = new QPushButton(ve_config_page);
        ve_table_delete_btn->setObjectName(QStringLiteral("ve_table_delete_btn"));
        horizontalLayout->addWidget(ve_table_delete_btn);
        ve_table_new_btn = new QPushButton(ve_config_page);
        ve_table_new_btn->setObjectName(QStringLiteral("ve_table_new_btn"));
        horizontalLayout->addWidget(ve_table_new_btn);
        label = new QLabel(ve_config_page);
        label->setObjectName(QStringLiteral("label"));
        label->setAlignment(Qt::AlignRight | Qt::AlignTrailing | Qt::AlignVCenter);
        horizontalLayout->addWidget(label);
        ve_engine_select = new QComboBox(ve_config_page);
        ve_engine_select->setObjectName(QStringLiteral("ve_engine_select"));
        horizontalLayout->addWidget(ve_engine_select);
        horizontalSpacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
        horizontalLayout->addItem(horizontalSpacer);

        table_config_stacker->addWidget(ve_config_page);
    }

    void setup_visualization_page()
    {
        visualization_page = new QWidget();
        visualization_page->setObjectName(QStringLiteral("visualization_page"));
        verticalLayout_4 = new QVBoxLayout(visualization_page);
        verticalLayout_4->setObjectName(QStringLiteral("verticalLayout_4"));

        knockscope = new QGraphicsView(visualization_page);
        knockscope->setObjectName(QStringLiteral("knockscope"));
        knockscope->setFrameShape(QFrame::Box);
        knockscope->setFrameShadow(QFrame::Plain);
        knockscope->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        knockscope->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // A brush without a fill pattern: the view shows the ordinary widget background.
        QBrush no_fill(QColor(0, 0, 0, 255));
        no_fill.setStyle(Qt::NoBrush);
        knockscope->setBackgroundBrush(no_fill);
        knockscope->setRenderHints(QPainter::TextAntialiasing);
        verticalLayout_4->addWidget(knockscope);

        horizontalLayout_3 = new QHBoxLayout();
        horizontalLayout_3->setObjectName(QStringLiteral("horizontalLayout_3"));
        knock_exec_btn = new QPushButton(visualization_page);
        knock_exec_btn->setObjectName(QStringLiteral("knock_exec_btn"));
        horizontalLayout_3->addWidget(knock_exec_btn);
        horizontalSpacer_3 = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
        horizontalLayout_3->addItem(horizontalSpacer_3);
        verticalLayout_4->addLayout(horizontalLayout_3);

        main_switcher->addTab(visualization_page, QString());
    }
};

} // namespace Ui
