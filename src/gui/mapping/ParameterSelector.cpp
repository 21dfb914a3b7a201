#include "gui/mapping/ParameterSelector.h"

#include "gui/forms/ParameterSelectorForm.h"
#include "core/mapping/ParameterDictionary.h"

namespace {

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
            if (end < term.size() && term.at(end) == QLatin1Char(']')) {
                expression += QStringLiteral("\\]");
                ++end;
            }
            while (end < term.size() && term.at(end) != QLatin1Char(']')) {
                const QChar member = term.at(end++);
                if (member == QLatin1Char('\\') || member == QLatin1Char('['))
                    expression += QLatin1Char('\\');
                expression += member;
            }
            if (end < term.size())
                expression += QLatin1Char(']');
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
    , ui(std::make_unique<Ui::ParameterSelectorForm>())
    , dictionary(dictionary)
{
    ui->setupUi(this);
    connect(ui->cancel_button, &QPushButton::clicked, this, &ParameterSelector::reject);
    connect(ui->select_button, &QPushButton::clicked, this, &ParameterSelector::accept_selection);
    connect(ui->column_list, &QListWidget::itemDoubleClicked, this, &ParameterSelector::accept_item);
    connect(ui->search_field, &QLineEdit::textChanged, this, &ParameterSelector::search);
    ui->purpose_label->setText(QStringLiteral("Select parameter matching ") + purpose);
    refresh_list();
}

ParameterSelector::~ParameterSelector() = default;

void ParameterSelector::refresh_list()
{
    ui->column_list->clear();
    QStringList names{no_column};
    // A pattern that does not parse (an unclosed "[") lists no column at all rather than every column.
    if (pattern.isValid()) {
        for (const QString &name : dictionary->header()) {
            if (!name.isEmpty() && pattern.match(name).hasMatch())
                names.append(name);
        }
    }
    ui->column_list->insertItems(0, names);
}

void ParameterSelector::search(const QString &text)
{
    pattern = wildcard_search(text);
    refresh_list();
}

void ParameterSelector::accept_selection()
{
    const QList<QListWidgetItem *> chosen = ui->column_list->selectedItems();
    selected = chosen.size() == 1 ? chosen.first()->text() : QString();
    accept();
}

void ParameterSelector::accept_item(QListWidgetItem *item)
{
    selected = item->text();
    accept();
}
