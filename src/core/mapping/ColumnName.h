#pragma once

#include <QString>
#include <QStringView>

// A log column's name as its unit and its state words are read: its words without letter case, underscores,
// repeated blanks and the groups loggers append ("(rpm)", "[kPa]", " ()", "(SAE)"), and the unit the last of
// those groups names.
struct ColumnName {
    QString words;
    // The text of the last group, empty where there is none or it names no unit (" ()", "(SAE)").
    QString unit;

    static ColumnName read(const QString &name);
    // Where the group that closes the text opens, or -1 when the text does not end in a balanced group.
    static int opening_of_last_group(QStringView text);
};
