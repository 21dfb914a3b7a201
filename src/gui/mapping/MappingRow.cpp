/*
 * Shows which log column is mapped to one parameter and lets the user change it. The mapping is
 * read from the session whenever it is needed, so the row shows what the session holds at its last
 * refresh. Both buttons take the same path: change the session, redraw the row from it, then emit
 * column_changed, so listeners find the new mapping already in place. A mapping changed elsewhere
 * appears only after show_column runs again.
 */
#include "gui/mapping/MappingRow.h"

#include "core/mapping/ParameterDictionary.h"
#include "core/session/AnalysisSession.h"
#include "gui/mapping/ParameterSelector.h"
#include "gui/widgets/MiddleElidedLineEdit.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QToolButton>

// The icons live in the static widget library, whose resources must be registered by hand.
static void register_icon_resource()
{
    // The macro declares a function in the global namespace, so this helper has to stay outside
    // any namespace.
    Q_INIT_RESOURCE(icons);
}

MappingRow::MappingRow(ParameterId id, AnalysisSession &session, QWidget *parent)
    : QWidget(parent)
    , column_field(new MiddleElidedLineEdit)
    , choose_column_button(new QToolButton)
    , id(id)
    , session(session)
{
    // A static local is initialised once, when the first row is built, and before the icons below
    // are looked up by their resource paths.
    static const bool icons_registered = (register_icon_resource(), true);
    Q_UNUSED(icons_registered)
    setObjectName(QStringLiteral("mapping_row"));

    auto *parameter_label = new QLabel(ParameterDictionary::parameter_name(id));
    parameter_label->setObjectName(QStringLiteral("parameter_label"));
    auto *equals_label = new QLabel(QStringLiteral("="));
    equals_label->setObjectName(QStringLiteral("equals_label"));
    column_field->setObjectName(QStringLiteral("column_field"));

    choose_column_button->setObjectName(QStringLiteral("choose_column_button"));
    choose_column_button->setIcon(QIcon(QStringLiteral(":/icons/cog_icon&16.png")));
    choose_column_button->setText(QStringLiteral("..."));
    choose_column_button->setToolTip(
        QStringLiteral("<html><head/><body><p>Alter the current field mapping.</p></body></html>"));
    connect(choose_column_button, &QToolButton::clicked, this, &MappingRow::choose_column);

    auto *detect_column_button = new QToolButton;
    detect_column_button->setObjectName(QStringLiteral("detect_column_button"));
    detect_column_button->setIcon(QIcon(QStringLiteral(":/icons/zoom_icon&16.png")));
    detect_column_button->setText(QStringLiteral("..."));
    detect_column_button->setToolTip(
        QStringLiteral("<html><head/><body><p>Perform auto-detection routine again</p></body></html>"));
    connect(detect_column_button, &QToolButton::clicked, this, &MappingRow::reload_column);

    // The label and buttons are created without a parent; adding them to this layout makes them
    // children of the row, which then deletes them.
    auto *layout = new QHBoxLayout(this);
    layout->setSpacing(4);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(parameter_label);
    layout->addWidget(equals_label);
    layout->addWidget(column_field);
    layout->addWidget(choose_column_button);
    layout->addWidget(detect_column_button);

    // Comes last because it fills widgets created above; it emits nothing, so building a row does
    // not announce a change.
    show_column();
}

int MappingRow::column() const
{
    return session.columns().column(id);
}

void MappingRow::reload_column()
{
    // The signal follows even when the reset ends at the same column.
    session.reset_column(id);
    show_column();
    emit column_changed();
}

void MappingRow::show_column()
{
    const ParameterDictionary &dictionary = session.dictionary();
    const int mapped = column();
    // With 12 header names, 0 to 11 are shown, while -1 or 12 falls to UNKNOWN.
    if (mapped >= 0 && mapped < dictionary.header().size()) {
        column_field->setText(dictionary.header_name(mapped));
        column_field->setToolTip(dictionary.header_name(mapped)); // whole, where the field elides it
        setToolTip(session.column_details(id).description());
        column_field->setEnabled(true);
    } else {
        column_field->setText(QStringLiteral("UNKNOWN"));
        column_field->setToolTip(QString());
        // The reason continues the sentence after "it", so it must read as a verb phrase. With no
        // valid candidate the tooltip is cleared, leaving no text from an earlier state.
        const ClosestColumn closest = session.closest_column(id);
        setToolTip(closest.column >= 0 && closest.column < dictionary.header().size()
                       ? QStringLiteral("Closest column: ") + dictionary.header_name(closest.column)
                           + QStringLiteral(", not taken: it ") + closest.reason
                       : QString());
        column_field->setEnabled(false);
    }
    choose_column_button->setEnabled(!dictionary.header().isEmpty());
}

void MappingRow::choose_column()
{
    const ParameterDictionary &dictionary = session.dictionary();
    ParameterSelector chooser(&dictionary, ParameterDictionary::parameter_name(id), this);
    // Cancelling leaves the mapping as it was and emits nothing.
    if (chooser.exec() != QDialog::Accepted)
        return;
    session.choose_column(id, dictionary.header_index(chooser.selected_name()));
    show_column();
    emit column_changed();
}
