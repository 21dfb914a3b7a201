#pragma once

#include "core/mapping/ParameterId.h"

#include <QString>
#include <QStringList>

class QSettings;

// The columns the user chose by hand for the logs of one header, kept in the settings store so that a log with
// the same header gets them again. The header is stored as a hash of its fields; the column by its name.
class RememberedColumns final {
public:
    RememberedColumns(QSettings &store, const QStringList &header);

    // The remembered column of the parameter in this header, or -1.
    int column(ParameterId id) const;
    void remember(ParameterId id, int column);
    void forget(ParameterId id);

private:
    QString key(ParameterId id) const;

    QSettings *store;
    QStringList header;
    QString header_key;
};
