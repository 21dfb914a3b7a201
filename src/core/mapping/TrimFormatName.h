#pragma once

#include "core/mapping/TrimFormat.h"

#include <QStringView>

#include <optional>

// The names a trim format goes by on a command line: "raw", "signed" or "percent"; any other text is none.
std::optional<TrimFormat> trim_format_from_name(QStringView name);
