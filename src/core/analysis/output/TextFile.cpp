/*
 * Writes whole files through QSaveFile, which collects the bytes in a temporary file and replaces
 * the target only on commit.
 */
#include "core/analysis/output/TextFile.h"

#include <QSaveFile>

Outcome write_text_file(const QString &path, const QString &text)
{
    return write_file(path, text.toUtf8());
}

Outcome write_file(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        // A short write skips the commit, so an existing file keeps its content and the unfinished
        // one is discarded with `file`.
        if (file.write(bytes) == bytes.size() && file.commit())
            return std::nullopt;
    }
    return Failure{Failure::Kind::FileNotWritten,
                   QStringLiteral("Cannot write ") + path + QStringLiteral(": ") + file.errorString()};
}
