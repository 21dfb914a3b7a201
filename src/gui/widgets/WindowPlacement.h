#pragma once

#include <QObject>
#include <QString>

class QSettings;
class QWidget;

// Keeps a top-level window's size and place in the settings store: the window opens where the user left it,
// and is stored again whenever it is hidden or closed.
class WindowPlacement final : public QObject {
    Q_OBJECT

public:
    // `name` tells the window apart in the store, which must outlive the window. The placement belongs to the
    // window.
    WindowPlacement(QWidget &window, QSettings &store, const QString &name);

    // Puts the window where it was last left; false, with the window untouched, when nothing is stored.
    bool restore();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget &window;
    QSettings &store;
    const QString key;
};
