/*
 * Writes a test's fixture files into its temporary folder, counting a short write as a failure.
 */
#include "support/FixtureFolder.h"

#include <QFile>

QString FixtureFolder::write(const QString &name, const QByteArray &bytes) const
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write test file %s", qPrintable(path));
    return path;
}
