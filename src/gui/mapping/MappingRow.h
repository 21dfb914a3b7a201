#pragma once

#include "core/mapping/ParameterId.h"

#include <QWidget>

#include <memory>

class ParameterDictionary;

namespace Ui {
class MappingRowForm;
}

// One row of the main window's field mappings: which log column carries one engine parameter. It starts from
// the dictionary's detected column; the user may pick another by name or return to the detected one. The
// analysis takes the parameter's column from here.
class MappingRow final : public QWidget {
    Q_OBJECT

public:
    MappingRow(ParameterId id, ParameterDictionary *dictionary, QWidget *parent = nullptr);
    ~MappingRow() override;
    Q_DISABLE_COPY_MOVE(MappingRow)

    // The mapped column of the reference log's header, or -1 when the parameter is unmapped.
    int column() const { return mapped; }
    // Back to the dictionary's detected column.
    void reload_column();
    void show_column();

private slots:
    void choose_column();

private:
    std::unique_ptr<Ui::MappingRowForm> ui;
    ParameterId id = ParameterId::None;
    ParameterDictionary *dictionary = nullptr;
    int mapped = -1;
};
