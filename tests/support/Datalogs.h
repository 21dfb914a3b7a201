#pragma once

#include <QDir>
#include <QFileInfo>
#include <QString>

// The real datalogs shared next to the project. They are never copied into it; tests that use them skip
// cleanly where the folder is absent:
//     const QString path = Datalogs::path("aldl-io_lt1_two-bank_blm-int_knock.csv");
//     if (path.isEmpty()) QSKIP("shared datalogs not present");
namespace Datalogs {

inline QString path(const char *file_name)
{
    const QString candidate = QDir(QStringLiteral(KORVANE_DATALOGS_DIR)).filePath(QString::fromUtf8(file_name));
    return QFileInfo::exists(candidate) ? QDir::cleanPath(candidate) : QString();
}

} // namespace Datalogs
