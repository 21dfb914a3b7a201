#pragma once

#include <QApplication>
#include <QObject>
#include <QString>
#include <QWidget>

// Finding the widgets a test drives. A missing one stops the test program at once: every later step would
// otherwise fail on a null pointer far from the misspelt name.

template <typename T>
T *find_widget(const QObject *parent, const char *name)
{
    T *child = parent->findChild<T *>(QString::fromLatin1(name));
    if (!child)
        qFatal("no widget %s", name);
    return child;
}

// The open top-level window of class T (the analysis or settings window, which have no parent).
template <typename T>
T *top_level_window()
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (auto *found = qobject_cast<T *>(top))
            return found;
    }
    qFatal("no top-level window of the asked class");
}
