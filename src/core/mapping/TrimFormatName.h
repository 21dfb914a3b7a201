#pragma once

#include "core/mapping/TrimFormat.h"

#include <QString>
#include <QStringView>

#include <optional>

// The names a trim format goes by on a command line: "raw", "signed", "percent" or "multiplier"; any other text is none.
std::optional<TrimFormat> trim_format_from_name(QStringView name);

// The name the window gives the format: "0-255", "Percent +/-", "Percent" or "Multiplier".
QString trim_format_title(TrimFormat format);
