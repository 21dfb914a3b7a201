#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// What the main window asks of the platform's file dialog when the user adds logs.
struct LogFileRequest {
    QWidget *parent = nullptr;
    QString caption;
    QString folder;
    QString filter;
};

// The one place the main window asks the user for log files. The chooser can be replaced, so the adding of
// logs can be driven without a platform dialog.
class LogFileDialog final {
public:
    using Chooser = std::function<QStringList(const LogFileRequest &request)>;

    // The existing files the user chose, in the dialog's order; empty when cancelled.
    static QStringList choose(QWidget *parent);
    // The same folder every time: the drive root where there is one, else the user's home folder.
    static QString start_folder();

    static Chooser chooser;
};
