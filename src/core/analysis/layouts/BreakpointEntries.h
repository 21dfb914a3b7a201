#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// What the layout editor makes of the texts of one breakpoint list, read from the top down to the first gap.
// This check is looser than is_valid_layout on purpose: it lets equal neighbours and a first value of -1
// through, and the editor's final check on saving stops them.
struct BreakpointEntries {
    bool ok = false;
    QVector<qint32> values; // the breakpoints read, up to the first text that is not one
    QString problem;        // the message for the editor's status line when not ok
};

BreakpointEntries read_breakpoint_entries(const QStringList &texts);
