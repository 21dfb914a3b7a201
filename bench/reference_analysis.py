#!/usr/bin/env python3
"""The trim table of korvane-cli, written the way a data scientist would write it with pandas.

    reference_analysis.py [--method geometric|strict] [--trim-format raw|signed|percent] LOG.csv

bench_cli runs it beside `korvane-cli --quiet --no-steady-state --method METHOD LOG.csv` on the same generated
log, so the two can be compared in speed and memory and their tables checked for equality. It reads the
generated log's header (bench/LogGenerator.cpp), applies the six automatic filters, turns each accepted record
into its trim as the program does (single-precision steps included), weighs or counts the trims into every
cell of the "$Generic : Default" layout with the default tuning settings, and prints the table in
korvane-cli's format. The time of each stage goes to stderr.
"""

import argparse
import csv
import os
import sys
import time
from decimal import ROUND_HALF_UP, Decimal

import numpy as np
import pandas as pd

# The generated log's columns, as the dictionary detects them.
RPM, MAP, TPS, COOLANT = "RPM", "MAP", "TPS", "Coolant Temp"
CLOSED_LOOP, WOT = "CLOSED LOOP", "WOT"
BLM_A, BLM_B, INT_A, INT_B = "LBLM", "RBLM", "LINT", "RINT"

# $Generic : Default
RPM_AXIS = [200, 400, 600, 800, 1000, 1200, 1400, 1600, 1800, 2000, 2200, 2400, 2600, 2800, 3000, 3500, 4000,
            4500, 5000, 5500, 6000, 6500, 7000, 8000, 9000, 10000]
MAP_AXIS = [10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60, 65, 70, 75, 80, 85, 90, 95, 100, 105, 110]

# The tuning settings' defaults.
MINIMUM_RECORDS = 5.21
INTEGRATOR_MIN, INTEGRATOR_MAX, INTEGRATOR_REDUCTION = 65.0, 135.0, 0.38
DISTANCE_RPM, DISTANCE_MAP = 6875.0, 118.3
SLOPE, GAIN, NOISE_FLOOR = 0.0725, 0.421, 0.1685

DICTIONARY = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src", "core", "resources",
                          "dictionary.txt")


def true_words():
    """The upper-cased words that count as TRUE: the TRUE line of the dictionary, less the FALSE line."""
    lines = {}
    with open(DICTIONARY, newline="", encoding="utf-8") as dictionary:
        for fields in csv.reader(dictionary):
            if fields:
                lines[fields[0]] = {field.upper() for field in fields}
    return lines.get("TRUE", set()) - lines.get("FALSE", set())


def read_log(path):
    """The records from the third line on; the header is the second line when the first has under three fields."""
    with open(path, newline="", encoding="latin-1") as log:
        first = next(csv.reader(log), [""])
    title_line = len(first) < 3
    return pd.read_csv(path, skiprows=[0] if title_line else [1], na_filter=False,
                       dtype={CLOSED_LOOP: str, WOT: str}, encoding="latin-1")


def number(column):
    """Cells read as numbers; a cell that is not a finite number is NaN, which fails every comparison."""
    values = pd.to_numeric(column, errors="coerce").to_numpy(dtype=np.float64)
    return np.where(np.isfinite(values), values, np.nan)


def value(column):
    """Cells read as numbers for computing: a cell that is not a finite number reads as 0."""
    return np.nan_to_num(number(column), nan=0.0)


def multiplier(column, trim_format):
    logged = value(column)
    if trim_format == "signed":
        logged = (logged + 100) / 100
    elif trim_format == "percent":
        logged = logged / 100
    else:
        logged = logged / 128
    return logged.astype(np.float32)


def accepted(records, truth):
    rpm = number(records[RPM])
    keep = (rpm > 500) & (rpm < 6500)
    keep &= number(records[TPS]) > 1
    keep &= number(records[COOLANT]) >= 60
    keep &= records[CLOSED_LOOP].str.upper().isin(truth).to_numpy()
    keep &= ~records[WOT].str.upper().isin(truth).to_numpy()
    return keep


def trims(records, trim_format):
    """Both banks averaged in single precision, then the settled integrator weighed in."""
    blm = (multiplier(records[BLM_A], trim_format) + multiplier(records[BLM_B], trim_format)) / np.float32(2)
    integrator = (multiplier(records[INT_A], trim_format) + multiplier(records[INT_B], trim_format)) / np.float32(2)
    integrator_percent = integrator.astype(np.float64) * 100
    settled = (INTEGRATOR_MIN <= integrator_percent) & (integrator_percent <= INTEGRATOR_MAX)
    combined = (blm.astype(np.float64) * (1 + (integrator.astype(np.float64) - 1) * INTEGRATOR_REDUCTION))
    blm = np.where(settled, combined.astype(np.float32), blm)
    return (blm.astype(np.float64) * 100).astype(np.float32)


def cells_of(values, axis):
    """Each value's cell on an axis, and whether it also lies in the next cell: a cell spans from the previous
    breakpoint (0 for the first, this axis starting below 1250) to its own, both ends included."""
    breakpoints = np.asarray(axis, dtype=np.float64)
    index = np.searchsorted(breakpoints, values, side="left")
    inside = (values >= 0) & (index < len(axis))
    on_breakpoint = inside & (index + 1 < len(axis)) & (values == breakpoints[np.minimum(index, len(axis) - 1)])
    return index, inside, on_breakpoint


def strict_cells(rpm, map_, trim):
    r, r_inside, r_shared = cells_of(rpm.astype(np.float64), RPM_AXIS)
    m, m_inside, m_shared = cells_of(map_.astype(np.float64), MAP_AXIS)
    inside = r_inside & m_inside
    trim = trim.astype(np.float64)
    rows, columns, weights = [], [], []
    for r_step, m_step, keep in ((0, 0, inside), (1, 0, inside & r_shared), (0, 1, inside & m_shared),
                                 (1, 1, inside & r_shared & m_shared)):
        rows.append(r[keep] + r_step)
        columns.append(m[keep] + m_step)
        weights.append(trim[keep])
    flat = np.concatenate(rows) * len(MAP_AXIS) + np.concatenate(columns)
    size = len(RPM_AXIS) * len(MAP_AXIS)
    count = np.bincount(flat, minlength=size).reshape(len(RPM_AXIS), len(MAP_AXIS))
    total = np.bincount(flat, weights=np.concatenate(weights), minlength=size).reshape(len(RPM_AXIS), len(MAP_AXIS))
    return total, count


def midpoints(axis):
    """The middle of each cell, in whole numbers: the first cell starts at 0."""
    lower = [0] + axis[:-1]
    return [low + (high - low) // 2 for low, high in zip(lower, axis)]


def geometric_cells(rpm, map_, trim):
    """Every trim weighed into every cell by its distance from the cell's middle, the axes scaled to make the
    distances comparable; trims whose weight falls below the noise floor are left out of the cell."""
    scaled_rpm = rpm.astype(np.float64) / DISTANCE_RPM
    scaled_map = map_.astype(np.float64) / DISTANCE_MAP
    trim = trim.astype(np.float64)
    total = np.zeros((len(RPM_AXIS), len(MAP_AXIS)))
    weight = np.zeros((len(RPM_AXIS), len(MAP_AXIS)))
    map_middles = midpoints(MAP_AXIS)
    for row, rpm_middle in enumerate(midpoints(RPM_AXIS)):
        rpm_distance = scaled_rpm - rpm_middle / DISTANCE_RPM
        for column, map_middle in enumerate(map_middles):
            map_distance = scaled_map - map_middle / DISTANCE_MAP
            strength = 1 - np.sqrt(rpm_distance ** 2 + map_distance ** 2) / SLOPE + GAIN
            counted = strength >= NOISE_FLOOR
            weights = np.minimum(strength[counted], 1.0)
            total[row, column] = (weights * trim[counted]).sum()
            weight[row, column] = weights.sum()
    return total, weight


def cell_text(total, weight):
    if weight < MINIMUM_RECORDS:
        return "---"
    # One decimal, an exact tie rounded away from zero as the program's number formatting does.
    return str(Decimal(total / weight).quantize(Decimal("0.1"), rounding=ROUND_HALF_UP))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--method", choices=["geometric", "strict"], default="geometric")
    parser.add_argument("--trim-format", choices=["raw", "signed", "percent"], default="raw")
    parser.add_argument("log")
    arguments = parser.parse_args()

    start = time.perf_counter()
    records = read_log(arguments.log)
    read = time.perf_counter()
    keep = accepted(records, true_words())
    kept = records[keep]
    trim = trims(kept, arguments.trim_format)
    rpm = value(kept[RPM]).astype(np.float32)
    map_ = value(kept[MAP]).astype(np.float32)
    made = time.perf_counter()
    cells = geometric_cells if arguments.method == "geometric" else strict_cells
    total, weight = cells(rpm, map_, trim)
    lines = ["\t" + "\t".join(str(m) for m in MAP_AXIS)]
    for row, rpm_breakpoint in enumerate(RPM_AXIS):
        lines.append("\t".join([str(rpm_breakpoint)] + [cell_text(total[row, column], weight[row, column])
                                                      for column in range(len(MAP_AXIS))]))
    done = time.perf_counter()
    sys.stdout.write("\n".join(lines) + "\n")
    sys.stderr.write(f"reference_analysis: {len(records)} records, {len(kept)} accepted; read_csv "
                     f"{read - start:.2f} s, filters and trims {made - read:.2f} s, table {done - made:.2f} s\n")


if __name__ == "__main__":
    main()
