#include "gui/mapping/MappingRow.h"

#include "gui/forms/MappingRowForm.h"
#include "core/mapping/ParameterDictionary.h"
#include "gui/mapping/ParameterSelector.h"

// The icons live in the static widget library, whose resources must be registered by hand.
static void register_icon_resource()
{
    Q_INIT_RESOURCE(icons);
}

MappingRow::MappingRow(ParameterId id, ParameterDictionary *dictionary, QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::MappingRowForm>())
    , id(id)
    , dictionary(dictionary)
{
    static const bool icons_registered = (register_icon_resource(), true);
    Q_UNUSED(icons_registered)
    ui->setupUi(this);
    connect(ui->choose_column_button, &QToolButton::clicked, this, &MappingRow::choose_column);
    connect(ui->detect_column_button, &QToolButton::clicked, this, &MappingRow::reload_column);
    ui->parameter_label->setText(ParameterDictionary::parameter_name(id));
    reload_column();
}

MappingRow::~MappingRow() = default;

void MappingRow::reload_column()
{
    mapped = dictionary->mapped_column(id);
    show_column();
}

void MappingRow::show_column()
{
    if (mapped >= 0) {
        ui->column_field->setText(dictionary->header_name(mapped));
        ui->column_field->setEnabled(true);
    } else {
        ui->column_field->setText(QStringLiteral("UNKNOWN"));
        ui->column_field->setEnabled(false);
    }
    ui->choose_column_button->setEnabled(!dictionary->header().isEmpty());
}

void MappingRow::choose_column()
{
    ParameterSelector chooser(dictionary, ParameterDictionary::parameter_name(id), this);
    if (chooser.exec() != QDialog::Accepted)
        return;
    mapped = dictionary->header_index(chooser.selected_name());
    show_column();
}
