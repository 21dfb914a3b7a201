#pragma once

#include "core/mapping/ParameterId.h"

#include <QWidget>

class AnalysisSession;
class QLineEdit;
class QToolButton;

// One row of the main window's field mappings: which log column of the session carries one engine parameter.
// It shows the session's choice; the user may pick another column by name or return to the detected one.
class MappingRow final : public QWidget {
    Q_OBJECT

public:
    MappingRow(ParameterId id, AnalysisSession &session, QWidget *parent = nullptr);
    Q_DISABLE_COPY_MOVE(MappingRow)

    // The mapped column of the reference log's header, or -1 when the parameter is unmapped.
    int column() const;
    // Back to the dictionary's detected column.
    void reload_column();
    // Shows the session's column, after the session changed it.
    void show_column();

signals:
    // The user chose another column, or the detected one again.
    void column_changed();

private slots:
    void choose_column();

private:
    QLineEdit *const column_field;
    QToolButton *const choose_column_button;
    ParameterId id = ParameterId::None;
    AnalysisSession &session;
};
