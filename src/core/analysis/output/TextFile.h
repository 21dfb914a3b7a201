#pragma once

#include <QByteArray>
#include <QString>

#include "core/common/Failure.h"

// Writes `text` as the whole file at `path`, in UTF-8; an existing file is replaced only once the new one is
// complete. Nothing when it was written, else why not.
Outcome write_text_file(const QString &path, const QString &text);

// The same for bytes written as they are.
Outcome write_file(const QString &path, const QByteArray &bytes);
