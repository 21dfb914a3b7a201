/*
 * Builds a modal dialog that lists the dictionary's column names and keeps the text of the one the
 * user settles on. Each edit of the search field goes through search(), which turns the term into
 * a regular expression, stores it in pattern and has refresh_list() rebuild the list from the
 * dictionary's header. The SELECT button and a double click both set selected before they call
 * accept(), so the caller can read it once exec() returns. Cancel goes to reject() and leaves
 * selected as it was.
 */
#include "gui/mapping/ParameterSelector.h"

#include "core/mapping/ParameterDictionary.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Picking this entry returns this very text as the selected name; nothing here turns it into an
// empty string.
const QString no_column = QStringLiteral("--NONE--");

// The search term's wildcards: "*" any text, "?" one character, "[...]" a set ("[^...]" negated, a "]" right
// after the opening is one of its members). Every other character, a backslash included, stands for itself, so
// "C:\t" finds "C:\temp". A set left open gives an expression that does not parse.
QRegularExpression wildcard_search(const QString &term)
{
    QString expression;
    for (int i = 0; i < term.size(); ++i) {
        const QChar c = term.at(i);
        if (c == QLatin1Char('*')) {
            expression += QStringLiteral(".*");
        } else if (c == QLatin1Char('?')) {
            expression += QLatin1Char('.');
        } else if (c == QLatin1Char('[')) {
            expression += c;
            int end = i + 1;
            if (end < term.size() && term.at(end) == QLatin1Char('^'))
                expression += term.at(end++);
            // Unescaped, a "]" in this place could be taken for the end of the set: "[]a]" becomes
            // "[\]a]", which matches "]" or "a".
            if (end < term.size() && term.at(end) == QLatin1Char(']')) {
                expression += QStringLiteral("\\]");
                ++end;
            }
            while (end < term.size() && term.at(end) != QLatin1Char(']')) {
                const QChar member = term.at(end++);
                // Inside a set a backslash would start an escape and "[" could open a class such
                // as "[:digit:]", so both are made literal.
                if (member == QLatin1Char('\\') || member == QLatin1Char('['))
                    expression += QLatin1Char('\\');
                expression += member;
            }
            if (end < term.size())
                expression += QLatin1Char(']');
            // For a closed set, end is on the "]" and the loop's own ++i steps past it; for an
            // open one it equals term.size() and the loop ends.
            i = end;
        } else {
            expression += QRegularExpression::escape(QString(c));
        }
    }
    return QRegularExpression(expression, QRegularExpression::CaseInsensitiveOption);
}

} // namespace

ParameterSelector::ParameterSelector(const ParameterDictionary *dictionary, const QString &purpose, QWidget *parent)
    : QDialog(parent)
    , column_list(new QListWidget)
    , dictionary(dictionary)
{
    setObjectName(QStringLiteral("parameter_selector"));
    setWindowTitle(QStringLiteral("Parameter Selector"));
    setModal(true);
    setSizeGripEnabled(true);
    resize(400, 400);

    auto *purpose_label = new QLabel(QStringLiteral("Select parameter matching ") + purpose);
    purpose_label->setObjectName(QStringLiteral("purpose_label"));
    QFont purpose_font = purpose_label->font();
    purpose_font.setItalic(true);
    purpose_label->setFont(purpose_font);
    purpose_label->setFrameShape(QFrame::StyledPanel);
    purpose_label->setFrameShadow(QFrame::Sunken);

    auto *search_field = new QLineEdit;
    search_field->setObjectName(QStringLiteral("search_field"));
    search_field->setPlaceholderText(QStringLiteral("Enter Search Term Here"));
    connect(search_field, &QLineEdit::textChanged, this, &ParameterSelector::search);

    column_list->setObjectName(QStringLiteral("column_list"));
    connect(column_list, &QListWidget::itemDoubleClicked, this, &ParameterSelector::accept_item);

    auto *cancel_button = new QPushButton(QStringLiteral("Cancel"));
    cancel_button->setObjectName(QStringLiteral("cancel_button"));
    connect(cancel_button, &QPushButton::clicked, this, &ParameterSelector::reject);
    auto *select_button = new QPushButton(QStringLiteral("SELECT"));
    select_button->setObjectName(QStringLiteral("select_button"));
    connect(select_button, &QPushButton::clicked, this, &ParameterSelector::accept_selection);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cancel_button);
    buttons->addWidget(select_button);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(purpose_label);
    layout->addWidget(search_field);
    layout->addWidget(column_list);
    layout->addLayout(buttons);

    // Must come after column_list and dictionary are set. The pattern is still the empty
    // expression here, so the dialog opens with every named column listed.
    refresh_list();
}

void ParameterSelector::refresh_list()
{
    // Clearing the list drops the selection too, so a name picked before the search term changed
    // has to be picked again.
    column_list->clear();
    QStringList names{no_column};
    // A pattern that does not parse (an unclosed "[") lists no column at all rather than every column.
    if (pattern.isValid()) {
        for (const QString &name : dictionary->header()) {
            if (!name.isEmpty() && pattern.match(name).hasMatch())
                names.append(name);
        }
    }
    column_list->insertItems(0, names);
}

void ParameterSelector::search(const QString &text)
{
    pattern = wildcard_search(text);
    refresh_list();
}

void ParameterSelector::accept_selection()
{
    const QList<QListWidgetItem *> chosen = column_list->selectedItems();
    // With nothing selected the dialog is still accepted, but with an empty name, which is not the
    // same answer as "--NONE--".
    selected = chosen.size() == 1 ? chosen.first()->text() : QString();
    accept();
}

void ParameterSelector::accept_item(QListWidgetItem *item)
{
    selected = item->text();
    accept();
}
