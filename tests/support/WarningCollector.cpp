/*
 * Swaps in a Qt message handler that keeps warnings and worse in one list for the whole process,
 * which each new collector empties.
 */
#include "support/WarningCollector.h"

#include <QMutex>

namespace {

// Qt calls the handler on whichever thread logs the message.
QMutex collected_lock;
QStringList collected;

void collect(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg) {
        QMutexLocker locker(&collected_lock);
        collected.append(message);
    }
}

} // namespace

WarningCollector::WarningCollector()
{
    QMutexLocker locker(&collected_lock);
    collected.clear();
    previous = qInstallMessageHandler(collect);
}

WarningCollector::~WarningCollector()
{
    qInstallMessageHandler(previous);
}

QStringList WarningCollector::messages() const
{
    QMutexLocker locker(&collected_lock);
    return collected;
}
