/*
 * A modal dialog that edits one table layout in place. The constructor connects the fields first
 * and then fills them from the layout; from then on each edit runs its own check, which sets one
 * of three flags and ends in update_save, where the flags together decide whether "Save" is
 * enabled. Problem texts are written by the checks, while update_save writes only "OK", so a check
 * must set its flag and text before calling it. Saving reads the lists once more and copies
 * everything into the caller's layout.
 */
#include "gui/analysis/TableLayoutEditor.h"

#include "core/analysis/layouts/BreakpointEntries.h"
#include "core/analysis/layouts/TableLayout.h"
#include "core/analysis/layouts/TableLayoutRules.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Room for every breakpoint of the largest tables.
constexpr int breakpoint_rows = 70;

} // namespace

TableLayoutEditor::TableLayoutEditor(TableLayout &layout, QWidget *parent)
    : QDialog(parent)
    , name_field(new QLineEdit)
    , map_list(new QTableWidget(breakpoint_rows, 1))
    , rpm_list(new QTableWidget(breakpoint_rows, 1))
    , rotate_box(new QCheckBox(QStringLiteral("Rotate Table (RPM As Columns)")))
    , status_label(new QLabel(QStringLiteral("Not Enough Values")))
    , save_button(new QPushButton(QStringLiteral("Save")))
    , target(layout)
{
    setObjectName(QStringLiteral("table_layout_editor"));
    setWindowTitle(QStringLiteral("Table Editor"));
    setModal(true);
    resize(243, 432);

    auto *name_label = new QLabel(QStringLiteral("Layout Preset Name:"));
    name_label->setObjectName(QStringLiteral("name_label"));
    name_field->setObjectName(QStringLiteral("name_field"));
    connect(name_field, &QLineEdit::textChanged, this, &TableLayoutEditor::check_name);

    // The object name must be set before breakpoint_column is called, which derives the name of
    // the column's label from it.
    map_list->setObjectName(QStringLiteral("map_list"));
    connect(map_list, &QTableWidget::cellChanged, this, &TableLayoutEditor::check_map_list);
    rpm_list->setObjectName(QStringLiteral("rpm_list"));
    connect(rpm_list, &QTableWidget::cellChanged, this, &TableLayoutEditor::check_rpm_list);
    auto *lists = new QHBoxLayout;
    lists->addLayout(breakpoint_column(QStringLiteral("MAP List"), map_list));
    lists->addLayout(breakpoint_column(QStringLiteral("RPM List"), rpm_list));

    rotate_box->setObjectName(QStringLiteral("rotate_box"));
    connect(rotate_box, &QCheckBox::toggled, this, &TableLayoutEditor::set_flipped);

    status_label->setObjectName(QStringLiteral("status_label"));
    status_label->setAlignment(Qt::AlignCenter);
    status_label->setWordWrap(true);

    auto *cancel_button = new QPushButton(QStringLiteral("Cancel"));
    cancel_button->setObjectName(QStringLiteral("cancel_button"));
    connect(cancel_button, &QPushButton::clicked, this, &TableLayoutEditor::reject);
    save_button->setObjectName(QStringLiteral("save_button"));
    save_button->setToolTip(QStringLiteral(
        "<html><head/><body><p>If this is greyed out, see the layout error message above.</p></body></html>"));
    // Disabled until update_save finds the name and both lists in order.
    save_button->setEnabled(false);
    connect(save_button, &QPushButton::clicked, this, &TableLayoutEditor::save);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cancel_button);
    buttons->addWidget(save_button);

    // The widgets were created without a parent; adding them to the layout of this dialog makes
    // the dialog their owner.
    auto *dialog_layout = new QVBoxLayout(this);
    dialog_layout->addWidget(name_label);
    dialog_layout->addWidget(name_field);
    dialog_layout->addLayout(lists);
    dialog_layout->addWidget(rotate_box);
    dialog_layout->addWidget(status_label);
    dialog_layout->addLayout(buttons);

    // Set directly as well as through the box: setChecked signals only a change, so an unflipped
    // layout would never reach set_flipped.
    flipped = target.flipped;
    rotate_box->setChecked(flipped);
    // For a fresh layout the name stays empty and no change is signalled: "Specify a preset name" waits until
    // the user has typed a name and emptied the field again.
    name_field->setText(target.name);
    // The change signals are already connected, so a list may be checked while it is only half
    // filled. The validate_lists call below sets both flags from the finished lists.
    fill_list(target.map_axis, map_list);
    fill_list(target.rpm_axis, rpm_list);
    validate_lists();
    update_save();
}

QLayout *TableLayoutEditor::breakpoint_column(const QString &title, QTableWidget *list)
{
    auto *title_label = new QLabel(title);
    // "map_list" gives "map_list_label".
    title_label->setObjectName(list->objectName() + QStringLiteral("_label"));
    title_label->setAlignment(Qt::AlignCenter);
    list->horizontalHeader()->setVisible(false);
    list->horizontalHeader()->setDefaultSectionSize(45);
    list->horizontalHeader()->setStretchLastSection(true);
    list->verticalHeader()->setVisible(false);
    // The vertical header is hidden but still governs the row height; the minimum is lowered along
    // with the default so that rows of 15 pixels are allowed.
    list->verticalHeader()->setMinimumSectionSize(15);
    list->verticalHeader()->setDefaultSectionSize(15);
    auto *column = new QVBoxLayout;
    column->addWidget(title_label);
    column->addWidget(list);
    return column;
}

void TableLayoutEditor::fill_list(const QVector<qint32> &axis, QTableWidget *list)
{
    list->clearContents();
    // The shorter of the two lengths wins: an axis of 80 values would show its first 70, and a
    // short axis leaves the remaining rows without items.
    const int shown = qMin(axis.size(), list->rowCount());
    for (int row = 0; row < shown; ++row)
        list->setItem(row, 0, new QTableWidgetItem(QString::number(axis[row])));
}

// Collects the texts from the top down to the first cell that is missing or empty. With "400",
// "800", an empty cell and "1200", the result is "400" and "800"; what stands below the gap is
// ignored. A cell holding only spaces is not empty and goes on to the parser.
QStringList TableLayoutEditor::read_list(const QTableWidget *list)
{
    QStringList texts;
    for (int row = 0; row < list->rowCount(); ++row) {
        const QTableWidgetItem *item = list->item(row, 0);
        if (!item)
            break;
        const QString text = item->text();
        if (text.isEmpty())
            break;
        texts.append(text);
    }
    return texts;
}

// Replaces the values even when the entries are faulty, so they may be used only when the result
// is true. The status line is touched only on failure; a good list leaves the text as it was.
bool TableLayoutEditor::parse_list(const QTableWidget *list, QVector<qint32> &values)
{
    BreakpointEntries entries = read_breakpoint_entries(read_list(list));
    values = std::move(entries.values);
    if (!entries.ok)
        status_label->setText(entries.problem);
    return entries.ok;
}

// Reads both lists whatever the first one yields, so both flags and both value lists are current
// afterwards. If both are faulty, the MAP problem is the one left in the status line, because that
// list is read second.
void TableLayoutEditor::validate_lists()
{
    rpm_ok = parse_list(rpm_list, rpm_values);
    map_ok = parse_list(map_list, map_values);
    update_save();
}

void TableLayoutEditor::update_save()
{
    const bool ok = rpm_ok && map_ok && name_ok;
    save_button->setEnabled(ok);
    if (ok)
        status_label->setText(QStringLiteral("OK"));
}

void TableLayoutEditor::check_name(const QString &text)
{
    // Only emptiness is tested; a name made of spaces passes.
    name_ok = !text.isEmpty();
    if (!name_ok)
        status_label->setText(QStringLiteral("Specify a preset name"));
    update_save();
}

void TableLayoutEditor::check_map_list()
{
    map_ok = parse_list(map_list, map_values);
    update_save();
}

void TableLayoutEditor::check_rpm_list()
{
    rpm_ok = parse_list(rpm_list, rpm_values);
    update_save();
}

void TableLayoutEditor::set_flipped(bool checked)
{
    flipped = checked;
}

void TableLayoutEditor::save()
{
    // Reads the widgets again, so the axes copied below match what the lists hold now.
    validate_lists();
    // The entries are in the caller's layout before it is judged, because is_valid_layout looks at
    // the target itself. Only an accepted dialog tells the caller that the layout is valid.
    target.name = name_field->text();
    target.map_axis = map_values;
    target.rpm_axis = rpm_values;
    target.flipped = flipped;
    // The lists' own check lets equal neighbours and a first value of -1 through; such a layout stays here.
    if (is_valid_layout(target))
        accept();
}
