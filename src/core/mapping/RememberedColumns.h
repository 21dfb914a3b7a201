#pragma once

#include "core/mapping/ParameterId.h"

#include <QString>
#include <QStringList>

#include <optional>

class QSettings;

// The columns the user chose by hand for the logs of one header, kept in the settings store so that a log with
// the same header gets them again. The header is stored as a hash of its fields; the column by its name. Choosing
// no column is a choice too, remembered as such.
class RememberedColumns final {
public:
    RememberedColumns(QSettings &store, const QStringList &header);

    // The remembered column of the parameter in this header, -1 where no column was chosen; nothing where no
    // choice is remembered, or the remembered column's name is not in the header.
    std::optional<int> column(ParameterId id) const;
    // A column outside the header is remembered as no column.
    void remember(ParameterId id, int column);
    void forget(ParameterId id);

private:
    QString key(ParameterId id) const;

    QSettings *store;
    QStringList header;
    QString header_key;
};
