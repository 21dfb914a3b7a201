#pragma once

#include <QString>

#include <functional>

class QWidget;

// What a window asks of the platform's dialog for a file to write.
struct SaveFileRequest {
    QWidget *parent = nullptr;
    QString caption;
    QString filter; // e.g. "CSV File (*.csv)"; several separated by ";;"
};

// The one place the windows ask the user where to save. The chooser can be replaced, so saving can be driven
// without a platform dialog.
class SaveFileDialog final {
public:
    using Chooser = std::function<QString(const SaveFileRequest &request)>;

    // The path the user chose, the platform asking before an existing file is replaced; empty when cancelled.
    static QString choose(const SaveFileRequest &request);

    static Chooser chooser;
};
