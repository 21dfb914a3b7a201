#pragma once

// Stores a user layout "Two cells" (MAP 50,100 by RPM 1000,2000) and a minimum of one record per cell, so a
// fixture's few records decide every cell. Call it inside a SettingsSandbox.
void store_two_cell_layout();
