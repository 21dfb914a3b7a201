#pragma once

#include <QByteArray>
#include <QString>

// Writes `text` as the whole file at `path`, in UTF-8; an existing file is replaced only once the new one is
// complete. The message for the user when it could not be written, else an empty text.
QString write_text_file(const QString &path, const QString &text);

// The same for bytes written as they are.
QString write_file(const QString &path, const QByteArray &bytes);
