/*
 * Drives a session and the window over it from a test. Logs and filters go into the session, a run
 * starts in the window, and the outcome is read from either. A log that fails to load or a run
 * that does not end stops the program.
 */
#include "support/AnalysisWindowRig.h"

#include "core/tuning/SettingsStore.h"

#include <QSignalSpy>
#include <QTableWidget>

AnalysisWindowRig::AnalysisWindowRig()
    : store(SettingsStore::open())
    , session(*store)
    , window(session)
{
}

void AnalysisWindowRig::add_log(const QString &path)
{
    // Asked before the load, which changes the answer. Only the first log resets the rules, so
    // filters added after it survive a second log.
    const bool first = !session.has_logs();
    if (const Outcome failure = session.add_log(path))
        qFatal("cannot load a test log: %s", qPrintable(failure->message));
    if (first) {
        session.set_filters({});
        session.set_steady_state(false);
    }
}

void AnalysisWindowRig::remove_log(const QString &path)
{
    session.remove_log(path);
}

void AnalysisWindowRig::add_filter(int column, FilterOperation operation, double value)
{
    QVector<FilterRule> rules = session.filters();
    rules.append(FilterRule{column, operation, value});
    session.set_filters(rules);
}

void AnalysisWindowRig::run()
{
    // The spy only records signals emitted after it is built, so it comes before the run.
    QSignalSpy finished(&window, &AnalysisWindow::run_finished);
    window.run();
    if (!finished.wait(60000))
        qFatal("the analysis run did not end");
}

QStringList AnalysisWindowRig::table_cells() const
{
    auto *table = find<QTableWidget>("trim_table");
    QStringList texts;
    for (int row = 0; row < table->rowCount(); ++row) {
        for (int column = 0; column < table->columnCount(); ++column)
            texts.append(table->item(row, column)->text());
    }
    return texts;
}
