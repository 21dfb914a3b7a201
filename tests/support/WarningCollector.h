#pragma once

#include <QStringList>
#include <QtMessageHandler>

#include <memory>
#include <utility>

// Collects every Qt warning and critical message printed while it lives. Build a form inside one and compare
// messages() with an empty list: a connection from a widget the form never built, or a second layout set on a
// widget, makes Qt warn while the window is built, and that must fail the test rather than scroll past.
class WarningCollector final {
public:
    WarningCollector();
    ~WarningCollector();
    Q_DISABLE_COPY_MOVE(WarningCollector)

    QStringList messages() const;

private:
    QtMessageHandler previous = nullptr;
};

// Builds a form, adding whatever Qt warned about meanwhile to `warnings`, for the test to find empty at its end.
template <typename T, typename... Args>
std::unique_ptr<T> build_form(QStringList &warnings, Args &&...args)
{
    WarningCollector collector;
    auto form = std::make_unique<T>(std::forward<Args>(args)...);
    warnings += collector.messages();
    return form;
}
