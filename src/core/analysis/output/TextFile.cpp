#include "core/analysis/output/TextFile.h"

#include <QSaveFile>

QString write_text_file(const QString &path, const QString &text)
{
    return write_file(path, text.toUtf8());
}

QString write_file(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        if (file.write(bytes) == bytes.size() && file.commit())
            return QString();
    }
    return QStringLiteral("Cannot write ") + path + QStringLiteral(": ") + file.errorString();
}
