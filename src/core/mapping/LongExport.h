#pragma once

#include "core/mapping/LogLayout.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

// Some phone apps export one reading per line (time, item name, value, unit) instead of one column per item.
// Such a log is turned into an ordinary one: one column per item, named with its unit the way loggers name
// columns ("Engine RPM (rpm)"), and one record per logger tick.
class LongExport final {
public:
    // Where the time, the item name, the value and the unit stand in a long export's header; nothing when the
    // header is not one (more columns than a long export has, or no item and value columns).
    static std::optional<LongExport> from_header(const QStringList &header);

    // The log as one column per item, in UTF-8 with commas and decimal points: a title line, the header, then
    // the records. `lines` are the whole log's lines; `layout` says where its header is and how lines split.
    // A tick ends where an item is read again: every reading until then, whatever its own time stamp, belongs
    // to one record, whose time is its first reading's. An item that skipped a tick (logged less often) keeps
    // its last reading; one not read yet is an empty field.
    QByteArray wide_log(const QVector<QString> &lines, const LogLayout &layout) const;

private:
    int time = -1;
    int item = -1;
    int value = -1;
    int unit = -1;
};
