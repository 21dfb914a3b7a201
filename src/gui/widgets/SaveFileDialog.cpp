/*
 * Asks the replaceable chooser for a path and file type, then passes both through
 * with_chosen_suffix().
 */
#include "gui/widgets/SaveFileDialog.h"

#include "core/analysis/output/ChosenSuffix.h"

#include <QFileDialog>

SaveFileDialog::Chooser SaveFileDialog::chooser = [](const SaveFileRequest &request) {
    QString chosen_filter;
    const QString path =
        QFileDialog::getSaveFileName(request.parent, request.caption, QString(), request.filter, &chosen_filter);
    return SaveFileChoice(path, chosen_filter);
};

QString SaveFileDialog::choose(const SaveFileRequest &request)
{
    const SaveFileChoice choice = chooser(request);
    // The path of a cancelled dialog is empty and takes this route too, so with_chosen_suffix()
    // has to cope with it.
    return with_chosen_suffix(choice.path, choice.filter, request.filter);
}
