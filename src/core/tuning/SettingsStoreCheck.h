#pragma once

#include <QDateTime>
#include <QStringList>

class QSettings;

// Looks once at the file behind the settings store, before anything writes to it. Qt's reader gives up on
// the rest of a line it cannot parse (after a stray double quote in one of Korvane's values every following one
// becomes part of it) without reporting it, and the next write would make that loss permanent: a file whose keys the
// store did not all read is first copied beside it (KORVANE_B.conf.damaged-<date>). A store whose file is a
// folder or cannot be written keeps no change at all. Returns what the user should be told, once: nothing
// when the store is sound, or when the same damage was already copied and told.
QStringList check_settings_store(const QSettings &store, const QDateTime &now = QDateTime::currentDateTime());
