/*
 * Tests the About window in one pass: its form, its centred read-only text, copying from it, and
 * its destruction on close. The steps depend on their order, since the window is gone after the
 * last of them.
 */
#include "gui/main/AboutWindow.h"

#include "support/WarningCollector.h"

#include <QApplication>
#include <QClipboard>
#include <QPointer>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

class TestAboutWindow : public QObject {
    Q_OBJECT

private slots:
    void form_and_text()
    {
        WarningCollector warnings;
        // Nothing here owns the window; it is expected to delete itself when closed, and guard
        // turns null when that has happened.
        auto *about = new AboutWindow();
        QCOMPARE(warnings.messages(), QStringList());
        QPointer<AboutWindow> guard(about);
        about->show();
        QVERIFY(QTest::qWaitForWindowExposed(about));

        QCOMPARE(about->objectName(), QStringLiteral("about_window"));
        QCOMPARE(about->windowTitle(), QStringLiteral("About Korvane"));
        QCOMPARE(about->windowModality(), Qt::ApplicationModal);
        QVERIFY(about->isWindow());
        QCOMPARE(QApplication::activeModalWidget(), about);

        auto *text = about->findChild<QTextEdit *>("about_text");
        QVERIFY(text);
        QCOMPARE(text->frameShape(), QFrame::NoFrame);
        QCOMPARE(text->toPlainText(), QStringLiteral("Velko Moravec's Korvane\n...The BLM/INT Analyzer\n\n"
                                                     "Not much info here yet.\n\n"
                                                     "Visit https://korvane.org/ for updates."));
        // The address is plain text, not a link.
        QVERIFY(!text->toHtml().contains(QLatin1String("<a ")));
        // The mask keeps the horizontal part, so a vertical alignment flag on a block would not
        // matter.
        for (QTextBlock block = text->document()->begin(); block.isValid(); block = block.next())
            QCOMPARE(block.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);

        // Read-only, but the text can be selected and copied.
        QVERIFY(text->isReadOnly());
        QVERIFY(text->textInteractionFlags() & Qt::TextSelectableByMouse);
        QTest::keyClicks(text->viewport(), QStringLiteral("typed"));
        QVERIFY(!text->toPlainText().contains(QLatin1String("typed")));
        text->selectAll();
        text->copy();
        QCOMPARE(QApplication::clipboard()->text(), text->toPlainText());

        // Closing destroys it; the main window builds a new one for every press of About.
        about->close();
        // The deletion after close() is a posted event; sending it here makes the check below
        // independent of the event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(guard.isNull());
    }
};

QTEST_MAIN(TestAboutWindow)
#include "test_about_window.moc"
