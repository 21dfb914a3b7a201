#pragma once

#include "core/analysis/layouts/TableLayout.h"

#include <QString>

class QSettings;

// The user's own table layouts in the settings store: N_USER_PRESETS holds their number N, and preset n
// (0 to N-1) lives under USER_PRESET<n>_NAME, _MAP, _RPM and _FLIPPED. Keys numbered N or more may linger
// from earlier deletes and are ignored.
namespace UserPresetStore {

inline constexpr const char *count_key = "N_USER_PRESETS";
inline constexpr const char *name_suffix = "_NAME";
inline constexpr const char *map_suffix = "_MAP";
inline constexpr const char *rpm_suffix = "_RPM";
inline constexpr const char *flipped_suffix = "_FLIPPED";

// What an absent key reads as.
inline constexpr const char *default_name = "User Preset";
inline constexpr const char *default_map_text = "10,20,30,40,50,80,100";
inline constexpr const char *default_rpm_text = "1000,2000,3000,4000,5000,6000";

// "USER_PRESET" + n + suffix, e.g. USER_PRESET12_RPM.
QString key(qint32 n, const char *suffix);

// The most presets a store is read with.
inline constexpr qint32 max_count = 1000;

// N, 0 when absent, held within 0..max_count.
qint32 count(QSettings &store);
void set_count(QSettings &store, qint32 n);

// Preset n as stored (defaults for absent keys, unreadable axis pieces as 0), with user_index n. Not checked.
TableLayout load(QSettings &store, qint32 n);
// Writes name, MAP axis, RPM axis and flag of the layout under number n, in this order.
void save(QSettings &store, qint32 n, const TableLayout &layout);

// Stores a new layout as preset N, gives it user_index N and counts it.
void create(QSettings &store, TableLayout &layout);

} // namespace UserPresetStore
