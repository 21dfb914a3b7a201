#pragma once

#include <QString>

// The path a save dialog answered, with the suffix of the file type chosen in it ("SVG Image (*.svg)" gives
// ".svg") added when the name ends in none of the suffixes `offered_filters` offers ("PNG Image (*.png);;SVG
// Image (*.svg)"), as a name typed without an extension does. A file type without one suffix adds nothing.
QString with_chosen_suffix(const QString &path, const QString &chosen_filter, const QString &offered_filters);
