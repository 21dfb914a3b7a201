#pragma once

#include <QDialog>
#include <QRegularExpression>
#include <QString>

class ParameterDictionary;
class QListWidget;
class QListWidgetItem;

// Lets the user pick one column of the loaded logs by name, narrowed by a wildcard search. "--NONE--" heads
// the list so that a mapping or a filter can be left without a column. Run it with exec() and read
// selected_name() only when it was accepted.
class ParameterSelector final : public QDialog {
    Q_OBJECT

public:
    ParameterSelector(const ParameterDictionary *dictionary, const QString &purpose, QWidget *parent);
    Q_DISABLE_COPY_MOVE(ParameterSelector)

    QString selected_name() const { return selected; }

private slots:
    void accept_selection();
    void accept_item(QListWidgetItem *item);
    void search(const QString &text);

private:
    void refresh_list();

    QListWidget *const column_list;
    const ParameterDictionary *dictionary = nullptr;
    QString selected;
    // Searched inside each name, not matched against the whole of it: "rpm" finds "Engine RPM".
    QRegularExpression pattern; // the empty expression finds every name
};
