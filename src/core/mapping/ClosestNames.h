#pragma once

#include <QString>
#include <QStringList>

// Up to `count` of `names` that come closest to `name` as typed, closest first (fewest letters to change,
// case aside; among equals, in the order of `names`): what a message offers for a name that does not exist.
QStringList closest_names(const QStringList &names, const QString &name, int count = 3);
