/*
 * Forwards each request to a replaceable chooser, which by default opens Qt's file dialog.
 */
#include "gui/widgets/OpenFileDialog.h"

#include <QFileDialog>

OpenFileDialog::Chooser OpenFileDialog::chooser = [](const OpenFileRequest &request) {
    return QFileDialog::getOpenFileName(request.parent, request.caption, QString(), request.filter);
};

QString OpenFileDialog::choose(const OpenFileRequest &request)
{
    // An empty std::function assigned to chooser would throw here.
    return chooser(request);
}
