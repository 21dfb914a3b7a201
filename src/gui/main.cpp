/*
 * Starts the application: sets the scaling rules, reads the command line, shows the main window
 * and hands it the log paths to open.
 */
#include "core/common/ApplicationIdentity.h"
#include "gui/main/MainWindow.h"

#include <QApplication>
#include <QCommandLineParser>

int main(int argc, char *argv[])
{
    // The table and the knock map are drawn at the screen's own pixel density, fractional scales included (Qt 6
    // always does so).
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
#endif
    // Must be set before the application object is created, like the attributes above.
    QApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    QApplication application(argc, argv);
    ApplicationIdentity::name_application();
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Fuel trim and knock analysis of engine datalogs."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("LOG"), QStringLiteral("Logs to open, as \"Add...\" opens them."),
                                 QStringLiteral("[LOG...]"));
    // Ends the program here for --help, --version or an unknown option, before a window is built.
    parser.process(application);

    MainWindow window;
    window.show();
    // Only queues the paths; they are loaded once exec() runs the event loop.
    window.open_logs(parser.positionalArguments());
    return application.exec();
}
