#pragma once

#include <QString>
#include <QVector>

// The layouts shaped like common factory VE tables, then those made for a load axis other than MAP, in the
// order the layout list shows them. "$Generic : Default" is the layout selected whenever the list is rebuilt.
struct BuiltinPreset {
    const char *code;
    const char *table;
    const char *rpm_text;
    const char *map_text;
    bool flipped;

    // "$" + code + " : " + table, e.g. "$EE : Lower VE Table (400-2000RPM)".
    QString name() const;
};

const QVector<BuiltinPreset> &builtin_presets();
