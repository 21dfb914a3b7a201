#pragma once

#include <QString>

#include <functional>
#include <utility>

class QWidget;

// What a window asks of the platform's dialog for a file to write.
struct SaveFileRequest {
    QWidget *parent = nullptr;
    QString caption;
    QString filter; // e.g. "CSV File (*.csv)"; several separated by ";;"
};

// What the user answered: the path as typed and the file type chosen in the dialog (empty when the dialog
// tells none). A bare path converts to one, as a chooser that knows no file type answers.
struct SaveFileChoice {
    SaveFileChoice(QString path = QString(), QString filter = QString())
        : path(std::move(path)), filter(std::move(filter)) {}

    QString path;
    QString filter;
};

// The one place the windows ask the user where to save. The chooser can be replaced, so saving can be driven
// without a platform dialog.
class SaveFileDialog final {
public:
    using Chooser = std::function<SaveFileChoice(const SaveFileRequest &request)>;

    // The path the user chose, the platform asking before an existing file is replaced; empty when cancelled.
    // A name typed without an extension gets the suffix of the file type chosen in the dialog.
    static QString choose(const SaveFileRequest &request);

    static Chooser chooser;
};
