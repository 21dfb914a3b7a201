/*
 * Sets the Fusion style for the whole application, then the main window's title.
 */
#include "shell/MainWindow.h"

#include <QApplication>
#include <QStyleFactory>

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("fusion")));
    setWindowTitle(QStringLiteral("Korvane 0.2b"));
}
