#include "gui/analysis/TableLayoutEditor.h"

#include "core/analysis/layouts/BreakpointEntries.h"
#include "core/analysis/layouts/TableLayout.h"
#include "core/analysis/layouts/TableLayoutRules.h"
#include "gui/forms/TableLayoutEditorForm.h"

TableLayoutEditor::TableLayoutEditor(TableLayout &layout, QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TableLayoutEditorForm>())
    , target(layout)
{
    ui->setupUi(this);
    connect(ui->name_field, &QLineEdit::textChanged, this, &TableLayoutEditor::check_name);
    connect(ui->map_list, &QTableWidget::cellChanged, this, &TableLayoutEditor::check_map_list);
    connect(ui->rpm_list, &QTableWidget::cellChanged, this, &TableLayoutEditor::check_rpm_list);
    connect(ui->rotate_box, &QCheckBox::toggled, this, &TableLayoutEditor::set_flipped);
    connect(ui->save_button, &QPushButton::clicked, this, &TableLayoutEditor::save);
    connect(ui->cancel_button, &QPushButton::clicked, this, &TableLayoutEditor::reject);
    ui->save_button->setEnabled(false);
    flipped = target.flipped;
    ui->rotate_box->setChecked(flipped);
    // For a fresh layout the name stays empty and no change is signalled: "Specify a preset name" waits until
    // the user has typed a name and emptied the field again.
    ui->name_field->setText(target.name);
    fill_list(target.map_axis, ui->map_list);
    fill_list(target.rpm_axis, ui->rpm_list);
    validate_lists();
    update_save();
}

TableLayoutEditor::~TableLayoutEditor() = default;

void TableLayoutEditor::fill_list(const QVector<qint32> &axis, QTableWidget *list)
{
    list->clearContents();
    const int shown = qMin(axis.size(), list->rowCount());
    for (int row = 0; row < shown; ++row)
        list->setItem(row, 0, new QTableWidgetItem(QString::number(axis[row])));
}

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

bool TableLayoutEditor::parse_list(const QTableWidget *list, QVector<qint32> &values)
{
    BreakpointEntries entries = read_breakpoint_entries(read_list(list));
    values = std::move(entries.values);
    if (!entries.ok)
        ui->status_label->setText(entries.problem);
    return entries.ok;
}

void TableLayoutEditor::validate_lists()
{
    rpm_ok = parse_list(ui->rpm_list, rpm_values);
    map_ok = parse_list(ui->map_list, map_values);
    update_save();
}

void TableLayoutEditor::update_save()
{
    const bool ok = rpm_ok && map_ok && name_ok;
    ui->save_button->setEnabled(ok);
    if (ok)
        ui->status_label->setText(QStringLiteral("OK"));
}

void TableLayoutEditor::check_name(const QString &text)
{
    name_ok = !text.isEmpty();
    if (!name_ok)
        ui->status_label->setText(QStringLiteral("Specify a preset name"));
    update_save();
}

void TableLayoutEditor::check_map_list()
{
    map_ok = parse_list(ui->map_list, map_values);
    update_save();
}

void TableLayoutEditor::check_rpm_list()
{
    rpm_ok = parse_list(ui->rpm_list, rpm_values);
    update_save();
}

void TableLayoutEditor::set_flipped(bool checked)
{
    flipped = checked;
}

void TableLayoutEditor::save()
{
    validate_lists();
    target.name = ui->name_field->text();
    target.map_axis = map_values;
    target.rpm_axis = rpm_values;
    target.flipped = flipped;
    // The lists' own check lets equal neighbours and a first value of -1 through; such a layout stays here.
    if (is_valid_layout(target))
        accept();
}
