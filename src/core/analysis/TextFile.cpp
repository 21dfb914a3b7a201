/*
 * Saves text as UTF-8 through QSaveFile, so an existing file is replaced only on commit; an empty
 * result means success.
 */
#include "core/analysis/TextFile.h"

#include <QSaveFile>

QString write_text_file(const QString &path, const QString &text)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        const QByteArray bytes = text.toUtf8();
        if (file.write(bytes) == bytes.size() && file.commit())
            return QString();
    }
    return QStringLiteral("Cannot write ") + path + QStringLiteral(": ") + file.errorString();
}
