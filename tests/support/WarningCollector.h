#pragma once

#include <QStringList>
#include <QtMessageHandler>

// Collects every Qt warning and critical message printed while it lives. Build a form inside one and compare
// messages() with an empty list: a misspelt on_ slot makes Qt warn while the form connects its slots by name,
// and that must fail the test rather than scroll past.
class WarningCollector final {
public:
    WarningCollector();
    ~WarningCollector();
    Q_DISABLE_COPY_MOVE(WarningCollector)

    QStringList messages() const;

private:
    QtMessageHandler previous = nullptr;
};
