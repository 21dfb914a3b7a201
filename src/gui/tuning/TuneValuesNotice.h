#pragma once

#include <QObject>

// Tells every window that shows something computed from the tuning values that one of them was written, so
// what it shows never lags behind the Advanced Settings window.
class TuneValuesNotice final : public QObject {
    Q_OBJECT

public:
    static TuneValuesNotice &instance();

signals:
    void written();

private:
    TuneValuesNotice() = default;
};
