#pragma once

#include "core/analysis/layouts/TableLayout.h"

#include <QString>
#include <QStringView>
#include <QVector>

#include <optional>

// One breakpoint as text holds it: a base-10 32-bit integer, blanks around it allowed. A fraction, an
// exponent, a number outside the 32-bit range or anything else is no breakpoint.
std::optional<qint32> read_breakpoint(const QString &text);

// An axis as the settings store and the built-in presets write it: "10,20,30".
QString axis_to_text(const QVector<qint32> &axis);

// Reads an axis text back. Every comma, CR and LF ends a piece, empty pieces included ("10,20," gives three
// pieces, "" gives one), and a piece that is no breakpoint becomes 0. Never fails: stored presets are loaded
// as they are.
QVector<qint32> read_axis_text(QStringView text);

// A layout from its name and axis texts; user_index -1. Not checked: see is_valid_layout.
TableLayout make_layout(const QString &name, QStringView map_axis_text, QStringView rpm_axis_text, bool flipped);

// The most breakpoints an axis may have. Engine tables have a few dozen; a store written by hand or by another
// program may hold tens of thousands, whose table no window can show nor any run fill in sensible time.
constexpr int max_breakpoints_per_axis = 300;

// Holds each axis of the layout to its first max_breakpoints_per_axis breakpoints. Returns the message naming
// the layout and what was left out, or nothing when it was within the limit.
QString hold_to_size_limit(TableLayout &layout);

// Each axis is empty, or starts at 0 or more and rises strictly.
bool is_valid_layout(const TableLayout &layout);
