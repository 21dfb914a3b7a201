#include "gui/widgets/SaveFileDialog.h"

#include "core/analysis/output/ChosenSuffix.h"

#include <QFileDialog>

// A name typed without an extension is saved as the file type chosen in the dialog.
SaveFileDialog::Chooser SaveFileDialog::chooser = [](const SaveFileRequest &request) {
    QString chosen_filter;
    const QString path =
        QFileDialog::getSaveFileName(request.parent, request.caption, QString(), request.filter, &chosen_filter);
    return with_chosen_suffix(path, chosen_filter, request.filter);
};

QString SaveFileDialog::choose(const SaveFileRequest &request)
{
    return chooser(request);
}
