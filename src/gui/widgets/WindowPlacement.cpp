/*
 * Saves a window's geometry under its own key each time an event filter sees the window hide, and
 * reads it back in restore().
 */
#include "gui/widgets/WindowPlacement.h"

#include <QEvent>
#include <QSettings>
#include <QWidget>

WindowPlacement::WindowPlacement(QWidget &window, QSettings &store, const QString &name)
    : QObject(&window)
    , window(window)
    , store(store)
    , key(QStringLiteral("WINDOW_") + name + QStringLiteral("_GEOMETRY"))
{
    window.installEventFilter(this);
}

bool WindowPlacement::restore()
{
    const QByteArray geometry = store.value(key).toByteArray();
    return !geometry.isEmpty() && window.restoreGeometry(geometry);
}

// Every way a shown window leaves the screen, closing included, hides it first.
bool WindowPlacement::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &window && event->type() == QEvent::Hide)
        store.setValue(key, window.saveGeometry());
    // The base class returns false, so the window still receives the event.
    return QObject::eventFilter(watched, event);
}
