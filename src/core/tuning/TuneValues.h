#pragma once

// The tuning constants as one analysis uses them. All are 0 until loaded from the settings store.
struct TuneValues {
    double distance_rpm = 0;
    double distance_map = 0;
    double interpolator_slope = 0;
    double interpolator_gain = 0;
    double interpolator_noisefloor = 0;
    double minimum_records = 0;
    double confidence_records = 0; // records (summed strength for Geometric) a trusted cell rests on
    double confidence_spread = 0;  // percent points its records' trims may spread around its average
    double visual_rich_trim = 0;
    double visual_lean_trim = 0;
    double integrator_reduction = 0;         // for trims logged as 0-255 counts
    double percent_integrator_reduction = 0; // for trims logged in percent
    double integrator_max = 0;
    double integrator_min = 0;
    double knock_count_divisor = 0;
    double min_knock_circle_radius = 0;
    double max_knock_circle_radius = 0;
    double cell_hystersis_rpm = 0;
    double cell_hystersis_map = 0;
    double steady_throttle_spread = 0; // throttle percent points
    double steady_map_spread = 0;      // kPa
    double steady_window = 0;          // seconds
    double steady_hold_off = 0;      // seconds, or records in a log without a time column
    double max_change_percent = 0;   // per cell of a clipboard rewrite; 0 or less: no limit
    double stoichiometric_afr = 0;   // turns a logged AFR into lambda
    double wideband_delay = 0;       // seconds, where a log shows no clear delay of its own
    double closed_loop_target_lambda = 0; // supplied where no target is logged; 0: none
};
