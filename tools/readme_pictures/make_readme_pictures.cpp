// make_readme_pictures OUTPUT_FOLDER LOG.csv [LOG.csv ...]: the README's pictures of the windows after an
// analysis of the logs (the sample logs in examples/), made offscreen.

#include "ReadmePictures.h"
#include "core/tuning/SettingsStore.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTextStream>

int main(int argc, char *argv[])
{
    // Before the application object, which picks its platform when it is built.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QTextStream errors(stderr);
    const QStringList arguments = QApplication::arguments().mid(1);
    if (arguments.size() < 2) {
        errors << "usage: make_readme_pictures OUTPUT_FOLDER LOG.csv [LOG.csv ...]\n";
        return 2;
    }
    // A store of its own: the defaults alone shape the pictures, and the user's settings stay as they are.
    QTemporaryDir settings;
    if (!settings.isValid()) {
        errors << "cannot make a folder for the settings\n";
        return 1;
    }
    SettingsStore::place_in(settings.path());

    const QDir output(arguments.first());
    if (!output.exists()) {
        errors << "no folder " << arguments.first() << '\n';
        return 2;
    }
    const QString problem = ReadmePictures(output).take(arguments.mid(1));
    if (!problem.isEmpty()) {
        errors << problem << '\n';
        return 1;
    }
    return 0;
}
