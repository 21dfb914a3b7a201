#pragma once

#include "core/mapping/ParameterId.h"
#include "core/mapping/TrimFormat.h"

#include <QHash>
#include <QString>
#include <QPair>
#include <QStringList>
#include <QVector>

// The shared reading context: the reference log's header, the embedded dictionary of column aliases that names
// the parameters' columns in it, which cell texts count as true, and the trim format in use. Which column a
// parameter has is ColumnMapping's.
class ParameterDictionary final {
public:
    ParameterDictionary();

    static QString parameter_name(ParameterId id);

    void set_header(const QStringList &columns);
    void reset_header() { set_header({}); }
    const QStringList &header() const { return header_columns; }
    int header_index(const QString &name) const;
    QString header_name(int column) const { return header_columns.at(column); }

    // The column of the header the dictionary names for a parameter, or -1.
    int detect_column(const QString &canonical_name) const;
    int detect_parameter(ParameterId id) const { return detect_column(parameter_name(id)); }
    // The column names the dictionary lists for a parameter, in its order; none for an unknown parameter.
    QStringList aliases_of(ParameterId id) const;

    bool is_true(QStringView text) const;

    TrimFormat trim_format() const { return format; }
    void set_trim_format(TrimFormat value) { format = value; }

private:
    void load_aliases();
    void add_truth_words(const QString &key, bool value);

    QStringList header_columns;
    TrimFormat format = TrimFormat::Raw;
    QHash<QString, bool> truth;
    // The same words for texts made of ASCII only, so the record loop can judge them without allocating.
    QVector<QPair<QString, bool>> ascii_truth;
    QHash<QString, QStringList> aliases;
    // The header's names case-folded, each with its leftmost column.
    QHash<QString, int> folded_header;
};
