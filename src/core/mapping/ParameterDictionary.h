#pragma once

#include "core/mapping/ParameterId.h"
#include "core/mapping/TrimFormat.h"

#include <QHash>
#include <QString>
#include <QPair>
#include <QStringList>
#include <QVector>

// The shared mapping context: which log column carries which engine parameter (detected through the
// embedded dictionary of column aliases), which cell texts count as true, and the trim format in use.
class ParameterDictionary final {
public:
    ParameterDictionary();

    static QString parameter_name(ParameterId id);

    void set_header(const QStringList &columns);
    void reset_header() { set_header({}); }
    const QStringList &header() const { return header_columns; }
    int header_index(const QString &name) const;
    QString header_name(int column) const { return header_columns.at(column); }

    int detect_column(const QString &canonical_name) const;
    int detect_parameter(ParameterId id) const { return detect_column(parameter_name(id)); }
    // The column names the dictionary lists for a parameter, in its order; none for an unknown parameter.
    QStringList aliases_of(ParameterId id) const;
    // A column found for a parameter beyond the dictionary's exact detection (a close name, a remembered or
    // chosen column), for everything that reads the detected columns; until the next set_header.
    void set_detected_column(ParameterId id, int column) { field_map.insert(id, column); }
    bool is_mapped(ParameterId id) const { return field_map.value(id, -1) != -1; }
    int mapped_column(ParameterId id) const { return field_map.value(id, 0); }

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
    QHash<ParameterId, int> field_map;
};
