/*
 * Builds the main window's contents in two columns: log files and field mappings on the left,
 * operations, trim format and filters on the right. setupUi creates the central widget and its
 * column layout, lets one step fill each column, then shares out the width and writes the texts.
 * The mapping and filter lists are built as empty scrolling containers, and rows are meant to go
 * into mapping_rows_layout and filter_rows_layout. No signals are connected here. The window owns
 * the widgets, so the pointers hold from setupUi until it is destroyed.
 */
#pragma once

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QCheckBox>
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

// Has no destructor and frees nothing; the members are just handles to objects in the window's
// tree. Several object names are generic ("pushButton" is process_logs_button), so reach the parts
// through the members instead of by name.
class MainWindowForm {
public:
    QWidget *central_widget = nullptr;
    QHBoxLayout *columns_layout = nullptr;

    QVBoxLayout *left_column = nullptr;
    QGroupBox *log_files_group = nullptr;
    QVBoxLayout *log_files_layout = nullptr;
    QHBoxLayout *log_buttons_layout = nullptr;
    QPushButton *add_log_button = nullptr;
    QPushButton *remove_log_button = nullptr;
    QListWidget *log_list = nullptr;
    QGroupBox *mapping_group = nullptr;
    QVBoxLayout *mapping_group_layout = nullptr;
    QScrollArea *mapping_scroller = nullptr;
    QWidget *mapping_rows_page = nullptr;
    QVBoxLayout *mapping_rows_page_layout = nullptr;
    // Where mapping rows belong. A row appended to mapping_rows_page_layout instead would land
    // below the spacer, at the bottom of the page.
    QVBoxLayout *mapping_rows_layout = nullptr;
    QSpacerItem *mapping_rows_spacer = nullptr;

    QVBoxLayout *right_column = nullptr;
    QGroupBox *operations_group = nullptr;
    QVBoxLayout *operations_layout = nullptr;
    QPushButton *process_logs_button = nullptr;
    QFrame *operations_separator = nullptr;
    QHBoxLayout *settings_and_about_layout = nullptr;
    QPushButton *advanced_settings_button = nullptr;
    QPushButton *about_button = nullptr;
    QGroupBox *configuration_group = nullptr;
    QHBoxLayout *configuration_layout = nullptr;
    QLabel *trim_format_label = nullptr;
    QRadioButton *raw_trims_radio = nullptr;
    QRadioButton *signed_percent_trims_radio = nullptr;
    QRadioButton *full_percent_trims_radio = nullptr;
    QLabel *trim_format_note = nullptr;
    // Keeps one trim format chosen at a time. Its buttons have no explicit ids, so compare
    // checkedButton with the radio pointers.
    QButtonGroup *trim_format_group = nullptr;
    QGroupBox *filters_group = nullptr;
    QCheckBox *steady_state_check = nullptr;
    QVBoxLayout *filters_layout = nullptr;
    QHBoxLayout *filter_buttons_layout = nullptr;
    QPushButton *autodetect_filters_button = nullptr;
    QPushButton *clear_filters_button = nullptr;
    QPushButton *add_filter_button = nullptr;
    QScrollArea *filter_scroller = nullptr;
    QWidget *filter_rows_page = nullptr;
    QVBoxLayout *filter_rows_page_layout = nullptr;
    // Where filter rows belong, above filter_rows_spacer, in the same arrangement as the mapping
    // rows.
    QVBoxLayout *filter_rows_layout = nullptr;
    QSpacerItem *filter_rows_spacer = nullptr;

    // Run once for each window. The members are null before it, and a second run would replace
    // them with a new set.
    void setupUi(QMainWindow *window)
    {
        if (window->objectName().isEmpty())
            window->setObjectName(QStringLiteral("MainWindow"));
        window->resize(621, 553);

        // Must exist before the two column steps, which use it as the parent of their group boxes
        // and add to columns_layout.
        central_widget = new QWidget(window);
        central_widget->setObjectName(QStringLiteral("centralWidget"));
        columns_layout = new QHBoxLayout(central_widget);
        columns_layout->setObjectName(QStringLiteral("horizontalLayout"));

        // Left before right: the order of the calls decides the sides and the column indexes used
        // below.
        setup_left_column();
        setup_right_column(window);
        // Room the window gains is shared: longer column names on the left, wider filters on the right.
        columns_layout->setStretch(0, 1);
        // Stretch is set by index and has no effect for an index that does not exist yet, so both
        // columns must have been added. Equal factors split the width evenly as far as the minimum
        // sizes allow: of 800 pixels, about 400 each.
        columns_layout->setStretch(1, 1);

        // The window takes ownership of the widget and would delete a central widget set earlier.
        window->setCentralWidget(central_widget);
        retranslateUi(window);
    }

    // Unlike a translate call, these literals are fixed, so an installed translator changes
    // nothing here. It touches neither trim_format_note nor steady_state_check, whose text and
    // tooltip are set in setup_right_column.
    void retranslateUi(QMainWindow *window)
    {
        window->setWindowTitle(QStringLiteral("Velko's Korvane"));
        log_files_group->setTitle(QStringLiteral("Log Files"));
        add_log_button->setText(QStringLiteral("Add..."));
        remove_log_button->setText(QStringLiteral("Remove"));
        mapping_group->setTitle(QStringLiteral("Field Mappings"));
        operations_group->setTitle(QStringLiteral("Operations"));
        process_logs_button->setText(QStringLiteral("Process Logs and Open Analyzer"));
        advanced_settings_button->setText(QStringLiteral("Advanced Settings"));
        about_button->setText(QStringLiteral("About"));
        configuration_group->setTitle(QStringLiteral("Configuration"));
        trim_format_label->setText(QStringLiteral("Trim"));
        // The three formats differ in their neutral value: 128 here, 0 for signed percent and 100
        // for full percent. A logged 100 thus means fuel removed in the first, a large amount of
        // fuel added in the second and no change in the third, which is why the choice has to
        // match the log.
        raw_trims_radio->setToolTip(QStringLiteral(
            "<html><head/><body><p>Use this if your logged trims are in normal 8 bit RAW format, such as 128 is "
            "ideal, 108 is fuel removed, 138 is fuel added.</p></body></html>"));
        raw_trims_radio->setText(QStringLiteral("0-255"));
        signed_percent_trims_radio->setToolTip(QStringLiteral(
            "<html><head/><body><p>Use this if your logged trims are in signed percentage, where 0% is perfect, "
            "1% is fuel added, and -1% is fuel removed.</p></body></html>"));
        signed_percent_trims_radio->setText(QStringLiteral("Percent +/-"));
        full_percent_trims_radio->setToolTip(QStringLiteral(
            "<html><head/><body><p>Use this if your trims are in full percentage format, where 100% is normal, "
            "90% is fuel removed, 110% is fuel added.</p></body></html>"));
        full_percent_trims_radio->setText(QStringLiteral("Percent"));
        filters_group->setTitle(QStringLiteral("Filters (Fuel Trim Only)"));
        autodetect_filters_button->setToolTip(QStringLiteral(
            "<html><head/><body><p>Determine likely filters from the loaded log file.</p><p><br/></p>"
            "<p>This clears all existing filters.</p></body></html>"));
        autodetect_filters_button->setText(QStringLiteral("Autodetect"));
        clear_filters_button->setToolTip(
            QStringLiteral("<html><head/><body><p>Clear all existing filters.</p></body></html>"));
        clear_filters_button->setText(QStringLiteral("Clear"));
        add_filter_button->setToolTip(QStringLiteral(
            "<html><head/><body><p>Add a new filter (you will be promted for details)</p></body></html>"));
        add_filter_button->setText(QStringLiteral("Add..."));
    }

private:
    // Fills column 0: the file list with a fixed height on top, and the mappings taking the height
    // that is left.
    void setup_left_column()
    {
        // Made without a parent, since central_widget already has its layout; columns_layout takes
        // it over in the last line of this step.
        left_column = new QVBoxLayout();
        left_column->setObjectName(QStringLiteral("left_column"));

        log_files_group = new QGroupBox(central_widget);
        log_files_group->setObjectName(QStringLiteral("groupBox"));
        log_files_layout = new QVBoxLayout(log_files_group);
        log_files_layout->setObjectName(QStringLiteral("verticalLayout"));
        log_buttons_layout = new QHBoxLayout();
        log_buttons_layout->setObjectName(QStringLiteral("horizontalLayout_2"));
        add_log_button = new QPushButton(log_files_group);
        add_log_button->setObjectName(QStringLiteral("add_log_btn"));
        // Expanding gives the add button the spare width of the row, while the remove button stays
        // close to its natural size.
        add_log_button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        log_buttons_layout->addWidget(add_log_button);
        remove_log_button = new QPushButton(log_files_group);
        remove_log_button->setObjectName(QStringLiteral("remove_log_btn"));
        log_buttons_layout->addWidget(remove_log_button);
        log_files_layout->addLayout(log_buttons_layout);
        log_list = new QListWidget(log_files_group);
        log_list->setObjectName(QStringLiteral("log_file_list"));
        log_list->setMinimumSize(QSize(0, 100));
        // The minimum and maximum height are both 100, which fixes the height; the width stays
        // free. A longer list scrolls.
        log_list->setMaximumSize(QSize(16777215, 100));
        log_list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        // The list can receive drops, but its entries cannot be dragged out or moved around.
        log_list->setDragDropMode(QAbstractItemView::DropOnly);
        // Each click switches one entry on or off without a modifier key, so code reading the
        // selection must expect none, one or several.
        log_list->setSelectionMode(QAbstractItemView::MultiSelection);
        log_files_layout->addWidget(log_list);
        left_column->addWidget(log_files_group);

        mapping_group = new QGroupBox(central_widget);
        mapping_group->setObjectName(QStringLiteral("groupBox_5"));
        // The Expanding height makes this group, not the file list, grow with the window.
        mapping_group->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
        mapping_group_layout = new QVBoxLayout(mapping_group);
        mapping_group_layout->setObjectName(QStringLiteral("verticalLayout_2"));
        mapping_scroller = new QScrollArea(mapping_group);
        mapping_scroller->setObjectName(QStringLiteral("mapping_scroller"));
        mapping_scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        // Lets the scroll area resize the page to its own width, so rows follow the window.
        // Without it the page would keep the size of its hint, even as rows are added.
        mapping_scroller->setWidgetResizable(true);
        // Has no parent at first; setWidget below makes the scroll area its owner.
        mapping_rows_page = new QWidget();
        mapping_rows_page->setObjectName(QStringLiteral("mapping_layout"));
        mapping_rows_page_layout = new QVBoxLayout(mapping_rows_page);
        mapping_rows_page_layout->setObjectName(QStringLiteral("verticalLayout_3"));
        // An inner layout just for the rows, so that code can append to its end and the spacer
        // still comes last.
        mapping_rows_layout = new QVBoxLayout();
        mapping_rows_layout->setObjectName(QStringLiteral("mapping_container"));
        mapping_rows_page_layout->addLayout(mapping_rows_layout);
        // Takes the height the rows do not use. Without it a few rows would be spread over the
        // whole page instead of staying at the top.
        mapping_rows_spacer = new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
        mapping_rows_page_layout->addItem(mapping_rows_spacer);
        // Comes after the page's layout is in place, as QScrollArea requires for the page to be
        // laid out and visible.
        mapping_scroller->setWidget(mapping_rows_page);
        mapping_group_layout->addWidget(mapping_scroller);
        left_column->addWidget(mapping_group);

        columns_layout->addLayout(left_column);
    }

    // Fills column 1 from top to bottom with operations, configuration and filters. The window is
    // needed just as parent of the trim format button group.
    void setup_right_column(QMainWindow *window)
    {
        right_column = new QVBoxLayout();
        right_column->setObjectName(QStringLiteral("right_column"));

        operations_group = new QGroupBox(central_widget);
        operations_group->setObjectName(QStringLiteral("groupBox_2"));
        operations_layout = new QVBoxLayout(operations_group);
        operations_layout->setObjectName(QStringLiteral("verticalLayout_4"));
        process_logs_button = new QPushButton(operations_group);
        process_logs_button->setObjectName(QStringLiteral("pushButton"));
        // Only the weight is set, so family and size are still inherited from the window.
        QFont bold;
        bold.setBold(true);
        process_logs_button->setFont(bold);
        operations_layout->addWidget(process_logs_button);
        operations_separator = new QFrame(operations_group);
        operations_separator->setObjectName(QStringLiteral("line"));
        operations_separator->setFrameShape(QFrame::HLine);
        operations_separator->setFrameShadow(QFrame::Sunken);
        operations_layout->addWidget(operations_separator);
        settings_and_about_layout = new QHBoxLayout();
        settings_and_about_layout->setObjectName(QStringLiteral("horizontalLayout_3"));
        advanced_settings_button = new QPushButton(operations_group);
        advanced_settings_button->setObjectName(QStringLiteral("advanced_settings_btn"));
        settings_and_about_layout->addWidget(advanced_settings_button);
        about_button = new QPushButton(operations_group);
        about_button->setObjectName(QStringLiteral("about_btn"));
        settings_and_about_layout->addWidget(about_button);
        operations_layout->addLayout(settings_and_about_layout);
        right_column->addWidget(operations_group);

        configuration_group = new QGroupBox(central_widget);
        configuration_group->setObjectName(QStringLiteral("groupBox_3"));
        configuration_layout = new QHBoxLayout(configuration_group);
        configuration_layout->setObjectName(QStringLiteral("horizontalLayout_4"));
        trim_format_label = new QLabel(configuration_group);
        trim_format_label->setObjectName(QStringLiteral("label"));
        configuration_layout->addWidget(trim_format_label);
        // Belongs to the window because a button group is not a widget and no layout would own it.
        trim_format_group = new QButtonGroup(window);
        trim_format_group->setObjectName(QStringLiteral("trimtype_grp"));
        raw_trims_radio = new QRadioButton(configuration_group);
        raw_trims_radio->setObjectName(QStringLiteral("trim_type_normal"));
        // Gives the group a choice from the start, so checkedButton is not null once this button
        // has been added. Raw trims stay in force until the user or other code picks another
        // format.
        raw_trims_radio->setChecked(true);
        trim_format_group->addButton(raw_trims_radio);
        configuration_layout->addWidget(raw_trims_radio);
        signed_percent_trims_radio = new QRadioButton(configuration_group);
        signed_percent_trims_radio->setObjectName(QStringLiteral("trim_type_percent1"));
        trim_format_group->addButton(signed_percent_trims_radio);
        configuration_layout->addWidget(signed_percent_trims_radio);
        full_percent_trims_radio = new QRadioButton(configuration_group);
        full_percent_trims_radio->setObjectName(QStringLiteral("trim_type_percent2"));
        trim_format_group->addButton(full_percent_trims_radio);
        configuration_layout->addWidget(full_percent_trims_radio);
        // Says why the format changed when a log's trims were recognised; hidden otherwise.
        trim_format_note = new QLabel(configuration_group);
        trim_format_note->setObjectName(QStringLiteral("trim_format_note"));
        // It has no text yet. Because it is hidden explicitly, showing the window does not reveal
        // it: code has to set the text and then show the label.
        trim_format_note->hide();
        configuration_layout->addWidget(trim_format_note);
        right_column->addWidget(configuration_group);

        filters_group = new QGroupBox(central_widget);
        filters_group->setObjectName(QStringLiteral("groupBox_4"));
        filters_layout = new QVBoxLayout(filters_group);
        filters_layout->setObjectName(QStringLiteral("verticalLayout_5"));
        filter_buttons_layout = new QHBoxLayout();
        filter_buttons_layout->setObjectName(QStringLiteral("horizontalLayout_5"));
        autodetect_filters_button = new QPushButton(filters_group);
        autodetect_filters_button->setObjectName(QStringLiteral("auto_filters_btn"));
        filter_buttons_layout->addWidget(autodetect_filters_button);
        clear_filters_button = new QPushButton(filters_group);
        clear_filters_button->setObjectName(QStringLiteral("clear_all_filters_btn"));
        filter_buttons_layout->addWidget(clear_filters_button);
        add_filter_button = new QPushButton(filters_group);
        add_filter_button->setObjectName(QStringLiteral("add_filter_btn"));
        // The add button takes the spare width here too; Autodetect and Clear stay near their
        // natural sizes.
        add_filter_button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        filter_buttons_layout->addWidget(add_filter_button);
        filters_layout->addLayout(filter_buttons_layout);
        filter_scroller = new QScrollArea(filters_group);
        filter_scroller->setObjectName(QStringLiteral("filter_scroller"));
        filter_scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        // Page and rows follow the width of the scroll area, as for the mappings.
        filter_scroller->setWidgetResizable(true);
        filter_rows_page = new QWidget();
        filter_rows_page->setObjectName(QStringLiteral("filter_layout"));
        filter_rows_page_layout = new QVBoxLayout(filter_rows_page);
        filter_rows_page_layout->setObjectName(QStringLiteral("verticalLayout_6"));
        filter_rows_layout = new QVBoxLayout();
        filter_rows_layout->setObjectName(QStringLiteral("filter_container"));
        filter_rows_page_layout->addLayout(filter_rows_layout);
        // Keeps a short list of filters at the top of the page.
        filter_rows_spacer = new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
        filter_rows_page_layout->addItem(filter_rows_spacer);
        filter_scroller->setWidget(filter_rows_page);
        filters_layout->addWidget(filter_scroller);
        // Added after the scroll area, so it stays in view below the list however many filters
        // there are.
        steady_state_check = new QCheckBox(filters_group);
        steady_state_check->setObjectName(QStringLiteral("steady_state_check"));
        steady_state_check->setText(QStringLiteral("Steady state only"));
        steady_state_check->setToolTip(QStringLiteral(
            "Leaves out records taken while the throttle or MAP changed faster than the limits in Advanced "
            "Settings, and for the hold-off time after: trims logged during transients describe the transient, "
            "not the fuel table."));
        // Checked but disabled: the user sees it ticked and cannot change it until code enables
        // it. isChecked returns true in that state as well, so code that must know whether the
        // option is available has to ask isEnabled too.
        steady_state_check->setChecked(true);
        steady_state_check->setEnabled(false);
        filters_layout->addWidget(steady_state_check);
        right_column->addWidget(filters_group);

        columns_layout->addLayout(right_column);
    }
};

} // namespace Ui
