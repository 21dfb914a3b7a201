/*
 * Builds the widget tree of the analysis window, a tab widget with a log page, a table page and a
 * knock view page, and keeps pointers to the parts so that the owning code can fill, show and
 * connect them. setupUi makes the outer layout and page_tabs first, then the setup steps each
 * build one page and add it as an untitled tab. retranslateUi writes most of the texts once the
 * widgets exist. The class connects no signals and puts no data in the table, the boxes or the
 * view. Qt's parent tree owns the widgets, so the pointers hold from setupUi until the form is
 * destroyed.
 */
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
#include <QProgressBar>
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

// Plain pointers and no destructor: deleting this object frees no widget, and a pointer read
// before setupUi is null. Object names often differ from member names (trim_table is named
// "ve_table_out"), so a style sheet selector or findChild call needs the name given in the setup
// code, not the member's name.
class AnalysisWindowForm {
public:
    QVBoxLayout *window_layout = nullptr;
    QTabWidget *page_tabs = nullptr;

    QWidget *log_page = nullptr;
    QVBoxLayout *log_page_layout = nullptr;
    QPlainTextEdit *analysis_log = nullptr;
    // Parent of the bar, the label and the cancel button, so showing or hiding this one widget
    // switches all three together.
    QWidget *run_progress_row = nullptr;
    QHBoxLayout *run_progress_layout = nullptr;
    QProgressBar *run_progress_bar = nullptr;
    QLabel *run_progress_label = nullptr;
    QPushButton *cancel_run_button = nullptr;

    QWidget *table_page = nullptr;
    QVBoxLayout *table_page_layout = nullptr;
    QTableWidget *trim_table = nullptr;
    // Page 0 is ve_options_page and page 1 is maf_options_page, an order that comes from the order
    // of the addWidget calls during setup.
    QStackedWidget *table_options_stack = nullptr;
    QWidget *ve_options_page = nullptr;
    QHBoxLayout *ve_options_layout = nullptr;
    QLabel *table_layout_label = nullptr;
    QComboBox *table_layout_box = nullptr;
    QPushButton *edit_layout_button = nullptr;
    QPushButton *delete_layout_button = nullptr;
    QPushButton *new_layout_button = nullptr;
    QLabel *method_label = nullptr;
    QComboBox *method_box = nullptr;
    QLabel *view_label = nullptr;
    QComboBox *view_box = nullptr;
    // A spacer item is not a QObject and has no parent; the layout it is added to owns it and
    // deletes it.
    QSpacerItem *ve_options_spacer = nullptr;
    QWidget *maf_options_page = nullptr;
    QHBoxLayout *table_actions_layout = nullptr;
    QPushButton *modify_clipboard_button = nullptr;
    QPushButton *copy_table_button = nullptr;
    QPushButton *save_table_button = nullptr;
    QLabel *analysis_type_label = nullptr;
    QRadioButton *ve_analysis_radio = nullptr;
    // Makes the two radio buttons exclusive. Both are added without an id, so Qt gives them
    // negative ones; tell them apart by button pointer rather than by number.
    QButtonGroup *analysis_type_group = nullptr;
    QRadioButton *maf_analysis_radio = nullptr;
    QSpacerItem *table_actions_spacer = nullptr;

    QWidget *visual_page = nullptr;
    QVBoxLayout *visual_page_layout = nullptr;
    QGraphicsView *knock_view = nullptr;
    QHBoxLayout *knock_actions_layout = nullptr;
    QPushButton *knock_map_button = nullptr;
    QPushButton *save_image_button = nullptr;
    QSpacerItem *knock_actions_spacer = nullptr;

    // Meant to run once for each form. A second call would overwrite the pointers with a new set
    // of widgets, while the first set stays alive under the form, which already has its layout.
    void setupUi(QWidget *form)
    {
        // A name the caller has already given is kept; "analyzer" is just the fallback.
        if (form->objectName().isEmpty())
            form->setObjectName(QStringLiteral("analyzer"));
        form->resize(719, 449);
        // Passing the form to the constructor installs the layout on it, so no setLayout call is
        // needed. Zero spacing and margins let the tabs reach the window's edges.
        window_layout = new QVBoxLayout(form);
        window_layout->setSpacing(0);
        window_layout->setObjectName(QStringLiteral("verticalLayout"));
        window_layout->setContentsMargins(0, 0, 0, 0);

        page_tabs = new QTabWidget(form);
        page_tabs->setObjectName(QStringLiteral("main_switcher"));

        // The page steps use page_tabs and so must come after it is made. Their order fixes the
        // tab indexes: log 0, table 1, visual 2.
        setup_log_page();
        setup_table_page(form);
        setup_visual_page();

        window_layout->addWidget(page_tabs);

        // Has to follow the page steps, since it goes through widget pointers that are null until
        // those steps have run, and the tabs have no titles before it.
        retranslateUi(form);

        // Start on the log page with the VE options showing, whatever the steps above left
        // current.
        page_tabs->setCurrentIndex(0);
        table_options_stack->setCurrentIndex(0);
    }

    // Sets texts only and creates nothing, so it can run again after a language change. It does
    // not cover the cancel button, whose text is set in setup_log_page, nor run_progress_label.
    // Each string is looked up under the context "analyzer" with the English text as key:
    // rewording a text here also breaks its link to an existing translation, and the English is
    // then shown.
    void retranslateUi(QWidget *form)
    {
        form->setWindowTitle(QCoreApplication::translate("analyzer", "Analysis", nullptr));
        // The tab is found through its page, so the titles stay on the right tabs if the order of
        // the pages changes.
        page_tabs->setTabText(page_tabs->indexOf(log_page),
                                  QCoreApplication::translate("analyzer", "Analysis Log", nullptr));
        table_layout_label->setText(QCoreApplication::translate("analyzer", "Table Layout", nullptr));
        edit_layout_button->setText(QCoreApplication::translate("analyzer", "Edit...", nullptr));
        delete_layout_button->setText(QCoreApplication::translate("analyzer", "Delete", nullptr));
        new_layout_button->setText(QCoreApplication::translate("analyzer", "New...", nullptr));
        method_label->setText(QCoreApplication::translate("analyzer", "Analysis Method", nullptr));
        view_label->setText(QCoreApplication::translate("analyzer", "View", nullptr));
        // No entries are added to view_box in this class, so the three names explained here have
        // to be kept in step with the code that fills it.
        view_box->setToolTip(QCoreApplication::translate(
            "analyzer",
            "<html><head/><body><p>Trim: the combined trim of each cell. Records: how many records each cell "
            "rests on (the summed weight for Geometric). Change: the percent change Modify Clipboard Data "
            "applies to each cell.</p></body></html>",
            nullptr));
        copy_table_button->setText(QCoreApplication::translate("analyzer", "Copy Table", nullptr));
        copy_table_button->setToolTip(QCoreApplication::translate(
            "analyzer",
            "<html><head/><body><p>Copies the table as shown, with its axes, ready to paste into a "
            "spreadsheet.</p></body></html>",
            nullptr));
        save_table_button->setText(QCoreApplication::translate("analyzer", "Save Table...", nullptr));
        save_table_button->setToolTip(QCoreApplication::translate(
            "analyzer", "<html><head/><body><p>Saves the table as shown, with its axes, as a CSV file.</p></body></html>",
            nullptr));
        // Tooltips are written as HTML, which makes Qt show them as rich text and wrap long
        // paragraphs instead of drawing one very long line.
        modify_clipboard_button->setToolTip(QCoreApplication::translate(
            "analyzer",
            "<html><head/><body><p>When tabular data (from a table in Excel or TunerPRO, for example) is copied to "
            "the clipboard, this function applies the changes to it.</p><p><br/>The layout of the data must "
            "exactly match the sizes of the chart configure, or the clipboard data will be untouched and an error "
            "will occur.</p></body></html>",
            nullptr));
        modify_clipboard_button->setText(QCoreApplication::translate("analyzer", "Modify Clipboard Data", nullptr));
        analysis_type_label->setText(QCoreApplication::translate("analyzer", "Analysis Type:", nullptr));
        ve_analysis_radio->setText(QCoreApplication::translate("analyzer", "VE", nullptr));
        maf_analysis_radio->setText(QCoreApplication::translate("analyzer", "MAF", nullptr));
        page_tabs->setTabText(page_tabs->indexOf(table_page),
                                  QCoreApplication::translate("analyzer", "Table Analysis", nullptr));
        knock_map_button->setToolTip(QCoreApplication::translate(
            "analyzer", "<html><head/><body><p>This maps all of the knock points in an explody map.</p></body></html>",
            nullptr));
        knock_map_button->setText(QCoreApplication::translate("analyzer", "Knock Count Map", nullptr));
        save_image_button->setText(QCoreApplication::translate("analyzer", "Save Image...", nullptr));
        save_image_button->setToolTip(QCoreApplication::translate(
            "analyzer",
            "<html><head/><body><p>Saves the knock map as shown, as a PNG image or, for a file name ending in "
            ".svg, as an SVG image.</p></body></html>",
            nullptr));
        page_tabs->setTabText(page_tabs->indexOf(visual_page),
                                  QCoreApplication::translate("analyzer", "Visual Analysis", nullptr));
    }

private:
    // Builds the first tab: the read-only log above the progress row. The page starts without a
    // parent and gets one from addTab at the end.
    void setup_log_page()
    {
        log_page = new QWidget();
        log_page->setObjectName(QStringLiteral("status_page"));
        log_page_layout = new QVBoxLayout(log_page);
        log_page_layout->setObjectName(QStringLiteral("verticalLayout_2"));

        analysis_log = new QPlainTextEdit(log_page);
        analysis_log->setObjectName(QStringLiteral("status_display"));
        // A vertical bar that is there from the start keeps the text width constant, so lines do
        // not wrap anew when the log outgrows the page.
        analysis_log->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        analysis_log->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        // Blocks typing by the user; code can still append text.
        analysis_log->setReadOnly(true);
        log_page_layout->addWidget(analysis_log);

        // Shown only while a run reads the logs.
        run_progress_row = new QWidget(log_page);
        run_progress_row->setObjectName(QStringLiteral("run_progress_row"));
        run_progress_layout = new QHBoxLayout(run_progress_row);
        run_progress_layout->setContentsMargins(0, 0, 0, 0);
        run_progress_bar = new QProgressBar(run_progress_row);
        run_progress_bar->setObjectName(QStringLiteral("run_progress_bar"));
        // Progress is given in thousandths, whatever the amount of work: 250 of 1000 done steps or
        // 2 of 8 files both mean setValue(250). The caller does the scaling.
        run_progress_bar->setRange(0, 1000);
        // The bar's own percent text is off; run_progress_label next to it is the place for
        // wording and starts empty.
        run_progress_bar->setTextVisible(false);
        run_progress_layout->addWidget(run_progress_bar);
        run_progress_label = new QLabel(run_progress_row);
        run_progress_label->setObjectName(QStringLiteral("run_progress_label"));
        run_progress_layout->addWidget(run_progress_label);
        cancel_run_button = new QPushButton(run_progress_row);
        cancel_run_button->setObjectName(QStringLiteral("cancel_run_button"));
        // Set here as a fixed text, outside the translation lookup, so a later retranslateUi
        // leaves it alone.
        cancel_run_button->setText(QStringLiteral("Cancel"));
        run_progress_layout->addWidget(cancel_run_button);
        // An explicit hide survives the showing of the window: the row stays out of sight, and
        // takes no room in the layout, until code shows the row itself.
        run_progress_row->hide();
        log_page_layout->addWidget(run_progress_row);

        // The empty title is a placeholder that retranslateUi replaces. addTab also hands the page
        // over to the tab widget, which then owns it.
        page_tabs->addTab(log_page, QString());
    }

    // Builds the second tab from top to bottom: the table, the stack of options and the row of
    // actions. The form is passed in just to be the parent of the button group.
    void setup_table_page(QWidget *form)
    {
        table_page = new QWidget();
        table_page->setObjectName(QStringLiteral("ve_page"));
        table_page_layout = new QVBoxLayout(table_page);
        table_page_layout->setObjectName(QStringLiteral("verticalLayout_3"));

        trim_table = new QTableWidget(table_page);
        trim_table->setObjectName(QStringLiteral("ve_table_out"));
        trim_table->setWordWrap(false);
        // Cells cannot be selected, so copying goes by the whole table rather than by a selection.
        trim_table->setSelectionMode(QAbstractItemView::NoSelection);
        // Every cell and label whole, whatever the font and the numbers.
        trim_table->horizontalHeader()->setMinimumSectionSize(25);
        // In this mode the header sets the sizes from the contents, so neither the user nor a
        // resizeSection call can change them. The minimum of 25 still holds: a column needing 18
        // pixels gets 25, one needing 60 gets 60.
        trim_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
        // Stretching would widen the last column to fill the view and make it differ from its
        // neighbours.
        trim_table->horizontalHeader()->setStretchLastSection(false);
        trim_table->verticalHeader()->setMinimumSectionSize(20);
        trim_table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
        trim_table->verticalHeader()->setStretchLastSection(false);
        table_page_layout->addWidget(trim_table);

        table_options_stack = new QStackedWidget(table_page);
        table_options_stack->setObjectName(QStringLiteral("table_config_stacker"));
        // Maximum keeps the stack no taller than its size hint, which leaves the spare height of
        // the page to the table above it.
        QSizePolicy options_stack_policy(QSizePolicy::Expanding, QSizePolicy::Maximum);
        options_stack_policy.setHorizontalStretch(0);
        options_stack_policy.setVerticalStretch(0);
        // setSizePolicy replaces the whole policy, so the height-for-width flag the stack already
        // has is copied over first.
        options_stack_policy.setHeightForWidth(table_options_stack->sizePolicy().hasHeightForWidth());
        table_options_stack->setSizePolicy(options_stack_policy);
        // Must run after the stack exists and before the MAF page is added: it adds the VE page,
        // which has to be index 0 for the last line of setupUi to select it.
        setup_ve_options_page();
        // An empty page. It gives the stack something to switch to, at index 1, where the VE
        // options do not show.
        maf_options_page = new QWidget();
        maf_options_page->setObjectName(QStringLiteral("maf_config_page"));
        table_options_stack->addWidget(maf_options_page);
        table_page_layout->addWidget(table_options_stack);

        // Made without a parent because table_page already has a layout; addLayout below attaches
        // it. The buttons name table_page as parent, since a layout cannot own widgets.
        table_actions_layout = new QHBoxLayout();
        table_actions_layout->setObjectName(QStringLiteral("horizontalLayout_2"));
        modify_clipboard_button = new QPushButton(table_page);
        modify_clipboard_button->setObjectName(QStringLiteral("table_to_clipboard_btn"));
        table_actions_layout->addWidget(modify_clipboard_button);
        copy_table_button = new QPushButton(table_page);
        copy_table_button->setObjectName(QStringLiteral("copy_table_btn"));
        table_actions_layout->addWidget(copy_table_button);
        save_table_button = new QPushButton(table_page);
        save_table_button->setObjectName(QStringLiteral("save_table_btn"));
        table_actions_layout->addWidget(save_table_button);
        analysis_type_label = new QLabel(table_page);
        analysis_type_label->setObjectName(QStringLiteral("label_3"));
        table_actions_layout->addWidget(analysis_type_label);
        ve_analysis_radio = new QRadioButton(table_page);
        // The group is no widget and has no place in a layout, so it hangs on the form and is
        // deleted with it.
        analysis_type_group = new QButtonGroup(form);
        analysis_type_group->setObjectName(QStringLiteral("fuel_analyer_selection_group"));
        analysis_type_group->addButton(ve_analysis_radio);
        ve_analysis_radio->setObjectName(QStringLiteral("ve_analysis_sw"));
        table_actions_layout->addWidget(ve_analysis_radio);
        maf_analysis_radio = new QRadioButton(table_page);
        analysis_type_group->addButton(maf_analysis_radio);
        maf_analysis_radio->setObjectName(QStringLiteral("maf_analysis_sw"));
        // Starts greyed out, and neither radio button is checked here. Until code checks one, the
        // group's checkedButton is null.
        maf_analysis_radio->setEnabled(false);
        table_actions_layout->addWidget(maf_analysis_radio);
        // Takes up the spare width, which keeps the buttons packed at the left at their natural
        // sizes.
        table_actions_spacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
        table_actions_layout->addItem(table_actions_spacer);
        table_page_layout->addLayout(table_actions_layout);

        page_tabs->addTab(table_page, QString());
    }

    // Builds the row with layout, method and view choices and adds it to table_options_stack,
    // which must already exist. The three combo boxes are left empty.
    void setup_ve_options_page()
    {
        ve_options_page = new QWidget();
        ve_options_page->setObjectName(QStringLiteral("ve_config_page"));
        ve_options_layout = new QHBoxLayout(ve_options_page);
        ve_options_layout->setObjectName(QStringLiteral("horizontalLayout"));
        ve_options_layout->setContentsMargins(0, 0, 0, 0);

        table_layout_label = new QLabel(ve_options_page);
        table_layout_label->setObjectName(QStringLiteral("label_2"));
        // AlignTrailing is the same flag value as AlignRight in Qt. The label's text sits against
        // the box it describes.
        table_layout_label->setAlignment(Qt::AlignRight | Qt::AlignTrailing | Qt::AlignVCenter);
        ve_options_layout->addWidget(table_layout_label);
        table_layout_box = new QComboBox(ve_options_page);
        // The size hint follows the entries even when they change after the first show, so a
        // layout with a longer name added later still fits.
        table_layout_box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        table_layout_box->setObjectName(QStringLiteral("ve_preset_box"));
        ve_options_layout->addWidget(table_layout_box);
        edit_layout_button = new QPushButton(ve_options_page);
        edit_layout_button->setObjectName(QStringLiteral("ve_table_edit_btn"));
        ve_options_layout->addWidget(edit_layout_button);
        delete_layout_button = new QPushButton(ve_options_page);
        delete_layout_button->setObjectName(QStringLiteral("ve_table_delete_btn"));
        ve_options_layout->addWidget(delete_layout_button);
        new_layout_button = new QPushButton(ve_options_page);
        new_layout_button->setObjectName(QStringLiteral("ve_table_new_btn"));
        ve_options_layout->addWidget(new_layout_button);
        method_label = new QLabel(ve_options_page);
        method_label->setObjectName(QStringLiteral("label"));
        method_label->setAlignment(Qt::AlignRight | Qt::AlignTrailing | Qt::AlignVCenter);
        ve_options_layout->addWidget(method_label);
        method_box = new QComboBox(ve_options_page);
        method_box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        method_box->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed); // never narrower than its names
        method_box->setObjectName(QStringLiteral("ve_engine_select"));
        ve_options_layout->addWidget(method_box);
        view_label = new QLabel(ve_options_page);
        view_label->setObjectName(QStringLiteral("view_label"));
        view_label->setAlignment(Qt::AlignRight | Qt::AlignTrailing | Qt::AlignVCenter);
        ve_options_layout->addWidget(view_label);
        view_box = new QComboBox(ve_options_page);
        view_box->setObjectName(QStringLiteral("table_view_box"));
        view_box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        ve_options_layout->addWidget(view_box);
        ve_options_spacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
        ve_options_layout->addItem(ve_options_spacer);

        table_options_stack->addWidget(ve_options_page);
    }

    // Builds the third tab: the graphics view with its row of buttons below. No scene is set, so
    // the view is blank until code gives it one.
    void setup_visual_page()
    {
        visual_page = new QWidget();
        visual_page->setObjectName(QStringLiteral("visualization_page"));
        visual_page_layout = new QVBoxLayout(visual_page);
        visual_page_layout->setObjectName(QStringLiteral("verticalLayout_4"));

        knock_view = new QGraphicsView(visual_page);
        knock_view->setObjectName(QStringLiteral("knockscope"));
        knock_view->setFrameShape(QFrame::Box);
        knock_view->setFrameShadow(QFrame::Plain);
        // With both bars off there is no handle for moving around, so a scene larger than the view
        // is cut off at the edges unless it is scaled to fit.
        knock_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        knock_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // A brush without a fill pattern: the view shows the ordinary widget background.
        QBrush no_fill(QColor(0, 0, 0, 255));
        // A brush made from a colour starts with a solid pattern; without this line the background
        // would be painted opaque black.
        no_fill.setStyle(Qt::NoBrush);
        knock_view->setBackgroundBrush(no_fill);
        // Replaces the whole set of hints, so lines and shapes are drawn without antialiasing.
        // Smoothing them means adding QPainter::Antialiasing to this value.
        knock_view->setRenderHints(QPainter::TextAntialiasing);
        visual_page_layout->addWidget(knock_view);

        knock_actions_layout = new QHBoxLayout();
        knock_actions_layout->setObjectName(QStringLiteral("horizontalLayout_3"));
        knock_map_button = new QPushButton(visual_page);
        knock_map_button->setObjectName(QStringLiteral("knock_exec_btn"));
        knock_actions_layout->addWidget(knock_map_button);
        save_image_button = new QPushButton(visual_page);
        save_image_button->setObjectName(QStringLiteral("save_image_btn"));
        knock_actions_layout->addWidget(save_image_button);
        knock_actions_spacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
        knock_actions_layout->addItem(knock_actions_spacer);
        visual_page_layout->addLayout(knock_actions_layout);

        page_tabs->addTab(visual_page, QString());
    }
};

} // namespace Ui
