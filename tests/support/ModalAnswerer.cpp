#include "support/ModalAnswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include <memory>

namespace {

// Polls from the event loop that exec() runs, until a modal widget shows or the time is up.
void poll_for_modal(const std::function<void(QWidget *)> &handler, std::shared_ptr<QElapsedTimer> clock,
                    int timeout_ms, QWidget *ignored)
{
    QTimer::singleShot(10, qApp, [=] {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal != ignored && modal->isVisible()) {
            handler(modal);
            return;
        }
        if (clock->elapsed() < timeout_ms)
            poll_for_modal(handler, clock, timeout_ms, ignored);
    });
}

} // namespace

void ModalAnswerer::answer_next(Handler handler, int timeout_ms)
{
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    // A dialog already open when arming belongs to an outer exec(); wait for the next one.
    QWidget *already_open = QApplication::activeModalWidget();
    poll_for_modal([this, handler](QWidget *dialog) {
        ++answered_count;
        handler(dialog);
    }, clock, timeout_ms, already_open);
}

void ModalAnswerer::answer_message_box(QMessageBox::StandardButton button, int timeout_ms)
{
    answer_next([this, button](QWidget *dialog) {
        auto *box = qobject_cast<QMessageBox *>(dialog);
        if (!box) {
            dialog->close();
            return;
        }
        last_title = box->windowTitle();
        last_text = box->text();
        last_format = box->textFormat();
        last_buttons = box->standardButtons();
        last_parent = box->parentWidget();
        if (QAbstractButton *target = box->button(button))
            target->click();
        else
            box->close();
    }, timeout_ms);
}
