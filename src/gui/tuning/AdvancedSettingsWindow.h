#pragma once

#include <QString>
#include <QWidget>

class QSettings;
class RowListArea;
struct TuneSetting;

// The Advanced Settings window: one row per tuning constant. It also holds the defaults: building it writes
// every constant into the store, which is why it is built before anything reads them.
class AdvancedSettingsWindow final : public QWidget {
    Q_OBJECT

public:
    // The store must outlive the window.
    explicit AdvancedSettingsWindow(QSettings &store, QWidget *parent = nullptr);
    Q_DISABLE_COPY_MOVE(AdvancedSettingsWindow)

signals:
    void reset_to_default();

private:
    void add_setting(const TuneSetting &setting);

    RowListArea *const setting_rows_area;
    QSettings &store;
};
