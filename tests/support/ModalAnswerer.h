#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>

class QWidget;

// Answers modal dialogs that a test's click opens. Arm it before the click that runs exec(); it waits for the
// next active modal widget, hands it to the handler (which must close it) and records what it saw.
//
//     ModalAnswerer answerer;
//     answerer.answer_message_box(QMessageBox::Ok);
//     QTest::mouseClick(button, Qt::LeftButton);
//     QCOMPARE(answerer.message_text(), QStringLiteral("..."));
class ModalAnswerer final {
public:
    using Handler = std::function<void(QWidget *dialog)>;

    ModalAnswerer() = default;
    Q_DISABLE_COPY_MOVE(ModalAnswerer)

    // Runs the handler on the next modal widget that opens (within timeout_ms).
    void answer_next(Handler handler, int timeout_ms = 5000);
    // Presses the given button of the next message box and records its title and text.
    void answer_message_box(QMessageBox::StandardButton button, int timeout_ms = 5000);

    // Number of dialogs answered so far, and what the last message box said.
    int answered() const { return answered_count; }
    QString message_title() const { return last_title; }
    QString message_text() const { return last_text; }
    Qt::TextFormat message_text_format() const { return last_format; }
    QMessageBox::StandardButtons message_buttons() const { return last_buttons; }
    QWidget *message_parent() const { return last_parent; }

private:
    int answered_count = 0;
    QString last_title;
    QString last_text;
    Qt::TextFormat last_format = Qt::AutoText;
    QMessageBox::StandardButtons last_buttons;
    QWidget *last_parent = nullptr;
};
