/*
 * Fills the About window with a single read-only, frameless text view that takes up the whole
 * window.
 */
#include "gui/main/AboutWindow.h"

#include <QTextEdit>
#include <QVBoxLayout>

AboutWindow::AboutWindow(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("about_window"));
    setWindowTitle(QStringLiteral("About Korvane"));
    setWindowModality(Qt::ApplicationModal);
    // Closing deletes the object, so it has to be created with new, as MainWindow::show_about
    // does, and no pointer to it may be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(400, 300);

    // Has no parent yet; addWidget below makes it a child of the window, which then deletes it.
    auto *about_text = new QTextEdit;
    about_text->setObjectName(QStringLiteral("about_text"));
    about_text->setFrameShape(QFrame::NoFrame);
    about_text->setReadOnly(true);
    // Centred paragraphs; the empty ones keep the lines apart.
    about_text->setHtml(QStringLiteral(
        "<p align=\"center\" style=\"margin:0; font-size:12pt; font-weight:600\">Velko Moravec's Korvane</p>"
        "<p align=\"center\" style=\"margin:0; font-size:12pt; font-style:italic\">...The BLM/INT Analyzer</p>"
        "<p align=\"center\" style=\"-qt-paragraph-type:empty; margin:0; font-size:12pt\"><br/></p>"
        "<p align=\"center\" style=\"margin:0; font-size:9pt\">Not much info here yet.</p>"
        "<p align=\"center\" style=\"-qt-paragraph-type:empty; margin:0; font-size:9pt\"><br/></p>"
        "<p align=\"center\" style=\"margin:0; font-size:9pt\">Visit https://korvane.org/ for updates.</p>"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(about_text);
}
