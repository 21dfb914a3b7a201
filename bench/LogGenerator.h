#pragma once

#include <QString>

#include <QtGlobal>

// Writes a datalog shaped like a real drive: a header of twelve columns that the dictionary recognises, then
// records of a car warming up, idling, cruising and accelerating, with trims wandering around no correction
// and a knock counter that now and then rises or resets. The same seed always gives the same file.
// Returns the size of the file in bytes, or -1 when it cannot be written.
qint64 write_generated_log(const QString &path, qint64 records, quint32 seed);
