#include "gui/mapping/ParameterSelector.h"

#include "gui/forms/ParameterSelectorForm.h"
#include "core/mapping/ParameterDictionary.h"

namespace {

const QString no_column = QStringLiteral("--NONE--");

// The wildcard syntax has no escape character, yet Qt's matcher lets a backslash outside a set swallow the
// character after it, so "C:\t" would find nothing. A set holding only the backslash makes it stand for
// itself, like every other plain character; sets are copied as they are, a backslash inside one is plain.
QString with_plain_backslashes(const QString &term)
{
    QString text;
    for (int i = 0; i < term.size(); ++i) {
        const QChar c = term.at(i);
        if (c == QLatin1Char('[')) {
            // A set may open with "^", and a "]" right after the opening is one of its members.
            int end = i + 1;
            if (end < term.size() && term.at(end) == QLatin1Char('^'))
                ++end;
            if (end < term.size() && term.at(end) == QLatin1Char(']'))
                ++end;
            while (end < term.size() && term.at(end) != QLatin1Char(']'))
                ++end;
            text += term.midRef(i, end - i + 1);
            i = end;
        } else if (c == QLatin1Char('\\')) {
            text += QStringLiteral("[\\]");
        } else {
            text += c;
        }
    }
    return text;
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
            if (!name.isEmpty() && pattern.indexIn(name) != -1)
                names.append(name);
        }
    }
    ui->column_list->insertItems(0, names);
}

void ParameterSelector::search(const QString &text)
{
    pattern.setPattern(text.isEmpty() ? QStringLiteral("*") : with_plain_backslashes(text));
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
