#pragma once

#include "gui/analysis/AnalysisWindow.h"
#include "core/filtering/FilterOperation.h"
#include "core/mapping/LogFile.h"
#include "core/mapping/ParameterDictionary.h"
#include "support/WidgetLookup.h"

#include <QPlainTextEdit>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <vector>

// The analysis window as the main window wires it: a dictionary with the reference log's header, the eight mapping
// rows as detected from it, the loaded logs and the filter rows. Tests add what their own cases need on top.
class AnalysisWindowRig {
public:
    explicit AnalysisWindowRig(const QStringList &header);
    Q_DISABLE_COPY_MOVE(AnalysisWindowRig)

    LogFile *add_log(const QString &path);
    // Takes a log out as the main window's "Remove" does: out of the analysis window's table, then freed.
    void remove_log(const QString &path);
    void add_filter(int column, FilterOperation operation, double value);

    // The analysis window's widget of that name; a form without it stops the program.
    template <typename T>
    T *find(const char *name) const
    {
        return find_widget<T>(&window, name);
    }

    QString log_text() const { return find<QPlainTextEdit>("status_display")->toPlainText(); }

    ParameterDictionary dictionary;
    QWidget row_holder;
    AnalysisWindow window;
    std::vector<std::unique_ptr<LogFile>> logs;
};
