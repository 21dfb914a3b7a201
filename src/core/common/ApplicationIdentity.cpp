/*
 * Passes Qt the two constants and the version literal fixed at compile time; Qt keeps them for the
 * whole process.
 */
#include "core/common/ApplicationIdentity.h"

#include <QCoreApplication>

QString ApplicationIdentity::version()
{
    return QStringLiteral(KORVANE_VERSION);
}

void ApplicationIdentity::name_application()
{
    QCoreApplication::setOrganizationName(QLatin1String(organisation));
    QCoreApplication::setApplicationName(QLatin1String(name));
    QCoreApplication::setApplicationVersion(version());
}
