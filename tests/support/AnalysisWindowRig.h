#pragma once

#include "core/analysis/reading/LogProcessor.h"
#include "core/filtering/FilterOperation.h"
#include "core/session/AnalysisSession.h"
#include "gui/analysis/AnalysisWindow.h"
#include "support/WidgetLookup.h"

#include <QPlainTextEdit>
#include <QSettings>
#include <QString>

#include <memory>

// The analysis window over a session of its own, as the main window wires it. Logs load into the session as
// "Add..." loads them, but the filters start empty and the steady-state rule off: tests add what their cases
// need.
class AnalysisWindowRig {
public:
    AnalysisWindowRig();
    Q_DISABLE_COPY_MOVE(AnalysisWindowRig)

    // A log that does not load stops the program: the test has nothing to test.
    void add_log(const QString &path);
    void remove_log(const QString &path);
    void add_filter(int column, FilterOperation operation, double value);
    // Starts a run and waits for its end.
    void run();

    const RunResults &results() const { return session.results(); }

    // The analysis window's widget of that name; a form without it stops the program.
    template <typename T>
    T *find(const char *name) const
    {
        return find_widget<T>(&window, name);
    }

    QString log_text() const { return find<QPlainTextEdit>("analysis_log")->toPlainText(); }
    // The texts of the table page's cells, row by row.
    QStringList table_cells() const;

    std::unique_ptr<QSettings> store;
    AnalysisSession session;
    AnalysisWindow window;
};
