/*
 * Builds the content of the about window, a single read-only text field that fills it. The
 * window's class calls setupUi once on an empty window; this creates the widgets and then calls
 * retranslateUi for the texts. The strings are fixed literals that pass through no translator, so
 * calling retranslateUi again restores the same texts.
 */
#pragma once

#include <QFrame>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWidget>

namespace Ui {

// The pointers are null until setupUi has run. The objects belong to the window through Qt's
// parent relation, so the form must not delete them, and the pointers are dangling once the window
// is gone.
class AboutWindowForm {
public:
    QVBoxLayout *window_layout = nullptr;
    QTextEdit *about_text = nullptr;

    void setupUi(QWidget *window)
    {
        // A name given by the caller beforehand is kept.
        if (window->objectName().isEmpty())
            window->setObjectName(QStringLiteral("about_ui"));
        // Modality takes effect when a window is shown, so setupUi has to run before that.
        window->setWindowModality(Qt::ApplicationModal);
        window->resize(400, 300);

        // Installs itself as the window's layout. A window can have only one, so setupUi is not
        // meant for a second call on the same window.
        window_layout = new QVBoxLayout(window);
        window_layout->setObjectName(QStringLiteral("verticalLayout"));
        about_text = new QTextEdit(window);
        // The object names differ from the member names; findChild and style sheets go by
        // "textEdit", not about_text.
        about_text->setObjectName(QStringLiteral("textEdit"));
        about_text->setFrameShape(QFrame::NoFrame);
        about_text->setReadOnly(true);
        window_layout->addWidget(about_text);

        // Comes last because it writes into about_text, which must exist by then.
        retranslateUi(window);
    }

    void retranslateUi(QWidget *window)
    {
        window->setWindowTitle(QStringLiteral("About Korvane"));
        // Replaces the whole document. The paragraphs marked as empty hold only a line break and
        // serve as blank lines between the texts; the font sizes are set inline, 12pt for the two
        // heading lines and 9pt below them.
        about_text->setHtml(QStringLiteral(
            "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\" \"http://www.w3.org/TR/REC-html40/strict.dtd\">\n"
            "<html><head><meta name=\"qrichtext\" content=\"1\" /><style type=\"text/css\">\n"
            "p, li { white-space: pre-wrap; }\n"
            "</style></head><body style=\" font-family:'MS Shell Dlg 2'; font-size:8.25pt; font-weight:400; "
            "font-style:normal;\">\n"
            "<p align=\"center\" style=\" margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; "
            "-qt-block-indent:0; text-indent:0px;\"><span style=\" font-size:12pt; font-weight:600;\">"
            "Velko Moravec's Korvane</span></p>\n"
            "<p align=\"center\" style=\" margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; "
            "-qt-block-indent:0; text-indent:0px;\"><span style=\" font-size:12pt; font-style:italic;\">"
            "...The BLM/INT Analyzer</span></p>\n"
            "<p align=\"center\" style=\"-qt-paragraph-type:empty; margin-top:0px; margin-bottom:0px; "
            "margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px; font-size:12pt; "
            "font-style:italic;\"><br /></p>\n"
            "<p align=\"center\" style=\" margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; "
            "-qt-block-indent:0; text-indent:0px;\"><span style=\" font-size:9pt;\">Not much info here yet."
            "</span></p>\n"
            "<p align=\"center\" style=\"-qt-paragraph-type:empty; margin-top:0px; margin-bottom:0px; "
            "margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px; font-size:9pt;\"><br /></p>\n"
            "<p align=\"center\" style=\" margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; "
            "-qt-block-indent:0; text-indent:0px;\"><span style=\" font-size:9pt;\">Visit https://korvane.org/ "
            "for updates.</span></p></body></html>"));
    }
};

} // namespace Ui
