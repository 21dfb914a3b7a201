#include "gui/widgets/SaveFileDialog.h"

#include <QFileDialog>

SaveFileDialog::Chooser SaveFileDialog::chooser = [](const SaveFileRequest &request) {
    return QFileDialog::getSaveFileName(request.parent, request.caption, QString(), request.filter);
};

QString SaveFileDialog::choose(const SaveFileRequest &request)
{
    return chooser(request);
}
