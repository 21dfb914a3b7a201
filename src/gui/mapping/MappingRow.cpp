#include "gui/mapping/MappingRow.h"

#include "gui/forms/MappingRowForm.h"
#include "core/mapping/ParameterDictionary.h"
#include "core/session/AnalysisSession.h"
#include "gui/mapping/ParameterSelector.h"

// The icons live in the static widget library, whose resources must be registered by hand.
static void register_icon_resource()
{
    Q_INIT_RESOURCE(icons);
}

MappingRow::MappingRow(ParameterId id, AnalysisSession &session, QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::MappingRowForm>())
    , id(id)
    , session(session)
{
    static const bool icons_registered = (register_icon_resource(), true);
    Q_UNUSED(icons_registered)
    ui->setupUi(this);
    connect(ui->choose_column_button, &QToolButton::clicked, this, &MappingRow::choose_column);
    connect(ui->detect_column_button, &QToolButton::clicked, this, &MappingRow::reload_column);
    ui->parameter_label->setText(ParameterDictionary::parameter_name(id));
    show_column();
}

MappingRow::~MappingRow() = default;

int MappingRow::column() const
{
    return session.columns().column(id);
}

void MappingRow::reload_column()
{
    session.reset_column(id);
    show_column();
}

void MappingRow::show_column()
{
    const ParameterDictionary &dictionary = session.dictionary();
    const int mapped = column();
    if (mapped >= 0 && mapped < dictionary.header().size()) {
        ui->column_field->setText(dictionary.header_name(mapped));
        ui->column_field->setToolTip(dictionary.header_name(mapped)); // whole, where the field elides it
        setToolTip(session.column_details(id).description());
        ui->column_field->setEnabled(true);
    } else {
        ui->column_field->setText(QStringLiteral("UNKNOWN"));
        ui->column_field->setToolTip(QString());
        const ClosestColumn closest = session.closest_column(id);
        setToolTip(closest.column >= 0 && closest.column < dictionary.header().size()
                       ? QStringLiteral("Closest column: ") + dictionary.header_name(closest.column)
                           + QStringLiteral(", not taken: it ") + closest.reason
                       : QString());
        ui->column_field->setEnabled(false);
    }
    ui->choose_column_button->setEnabled(!dictionary.header().isEmpty());
}

void MappingRow::choose_column()
{
    const ParameterDictionary &dictionary = session.dictionary();
    ParameterSelector chooser(&dictionary, ParameterDictionary::parameter_name(id), this);
    if (chooser.exec() != QDialog::Accepted)
        return;
    session.choose_column(id, dictionary.header_index(chooser.selected_name()));
    show_column();
}
