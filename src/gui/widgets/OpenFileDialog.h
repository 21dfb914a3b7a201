#pragma once

#include <QString>

#include <functional>

class QWidget;

// What a window asks of the platform's dialog for one existing file to read.
struct OpenFileRequest {
    QWidget *parent = nullptr;
    QString caption;
    QString filter; // e.g. "Korvane Result (*.json)"
};

// The one place the analysis window asks the user for a file to read. The chooser can be replaced, so reading
// can be driven without a platform dialog.
class OpenFileDialog final {
public:
    using Chooser = std::function<QString(const OpenFileRequest &request)>;

    // The path the user chose; empty when cancelled.
    static QString choose(const OpenFileRequest &request);

    static Chooser chooser;
};
