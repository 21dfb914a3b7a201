#pragma once

#include "core/mapping/RecognisedColumn.h"

#include <QString>

#include <optional>

// What the trim table's load axis (the MAP row's column) reads. Breakpoints are whole numbers, so the air per
// revolution is in milligrams rather than grams.
enum class LoadAxis {
    ManifoldPressure, // kPa
    EngineLoad,       // the engine computer's calculated (or absolute) load, percent
    MafPerRevolution, // the MAF with RPM: g/s * 60 / rpm, in mg per revolution
};

// The axis the MAP row's column gives, by how that column was found.
LoadAxis load_axis_of(ColumnSource source);
// "MAP", "Engine load", "MAF per revolution".
QString load_axis_title(LoadAxis axis);
// "kPa", "%", "mg/rev".
QString load_axis_unit(LoadAxis axis);
// The name korvane-cli's --load-axis takes: "map", "load", "maf".
QString load_axis_option(LoadAxis axis);
std::optional<LoadAxis> load_axis_named(const QString &option);
// The built-in layout whose load breakpoints suit the axis.
QString load_axis_layout_name(LoadAxis axis);
// One of the built-in layouts made for a load axis other than MAP.
bool is_load_axis_layout(const QString &name);
// The analysis log's line for a layout taken because it suits the axis.
QString load_axis_layout_note(const QString &layout_name, LoadAxis axis);
// The air per revolution in mg, of a MAF reading in g/s at an engine speed; 0 where the engine does not turn,
// as an empty reading is read as 0.
double milligrams_per_revolution(double grams_per_second, double rpm);
// A MAF column the air per revolution can be worked out from: its unit g/s, lb/min or kg/h (converted), or
// none given (read as g/s). A MAF in volts or hertz, or named a frequency or voltage, is the sensor's signal,
// not its air flow.
bool is_air_flow(const QString &name, const QString &unit);
