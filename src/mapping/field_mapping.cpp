/*
 * Shows which log column is mapped to one parameter and lets the user change it. The column index
 * is held in mapped: reload_column() takes it from the dictionary, the chooser dialog replaces it,
 * and show_column() then brings the widgets in line.
 */
#include "mapping/field_mapping.h"

#include "forms/ui_field_mapping.h"
#include "mapping/ParameterDictionary.h"
#include "mapping/parameter_select.h"

// The icons live in the static widget library, whose resources must be registered by hand.
static void register_icon_resource()
{
    Q_INIT_RESOURCE(icons);
}

field_mapping::field_mapping(ParameterId id, ParameterDictionary *dictionary, QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::field_mapping>())
    , id(id)
    , dictionary(dictionary)
{
    static const bool icons_registered = (register_icon_resource(), true);
    Q_UNUSED(icons_registered)
    ui->setupUi(this);
    ui->parameter->setText(ParameterDictionary::parameter_name(id));
    reload_column();
}

// Defined here, where Ui::field_mapping is a complete type, as the unique_ptr needs to delete it.
field_mapping::~field_mapping() = default;

void field_mapping::reload_column()
{
    mapped = dictionary->mapped_column(id);
    show_column();
}

void field_mapping::show_column()
{
    if (mapped >= 0) {
        ui->map->setText(dictionary->header_name(mapped));
        ui->map->setEnabled(true);
    } else {
        ui->map->setText(QStringLiteral("UNKNOWN"));
        ui->map->setEnabled(false);
    }
    // Without a header there are no columns to choose from.
    ui->toolButton->setEnabled(!dictionary->header().isEmpty());
}

void field_mapping::on_toolButton_clicked()
{
    parameter_select chooser(dictionary, ParameterDictionary::parameter_name(id), this);
    if (chooser.exec() != QDialog::Accepted)
        return;
    // The choice is kept in this row only, so a later reload_column() replaces it.
    mapped = dictionary->header_index(chooser.selected_name());
    show_column();
}

void field_mapping::on_auto_btn_clicked()
{
    reload_column();
}
