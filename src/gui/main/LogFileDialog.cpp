#include "gui/main/LogFileDialog.h"

#include <QDir>
#include <QFileDialog>

LogFileDialog::Chooser LogFileDialog::chooser = [](const LogFileRequest &request) {
    return QFileDialog::getOpenFileNames(request.parent, request.caption, request.folder, request.filter);
};

QString LogFileDialog::start_folder()
{
    // Only a real drive root counts: elsewhere "C://" would name a folder relative to the working directory.
    const QDir drive_root(QStringLiteral("C://"));
    return drive_root.isAbsolute() && drive_root.exists() ? QStringLiteral("C://") : QDir::homePath();
}

QStringList LogFileDialog::choose(QWidget *parent)
{
    return chooser({parent, QStringLiteral("Log CSV"), start_folder(), QStringLiteral("CSV File (*.csv)")});
}
