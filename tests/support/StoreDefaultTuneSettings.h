#pragma once

// Writes every tuning setting's default into the settings store, as the Advanced Settings window does at
// start-up. Call it inside a SettingsSandbox.
void store_default_tune_settings();
