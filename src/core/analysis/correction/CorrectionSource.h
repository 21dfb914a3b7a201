#pragma once

#include <QString>
#include <QStringList>

#include <optional>

struct AnalysisColumns;

// Where the correction of each record comes from.
enum class CorrectionSource {
    Automatic, // the wideband where the log holds a measured and a target mixture, else the fuel trims
    Trims,     // the engine computer's fuel trims (or its EGO correction where no fuel trim is logged)
    Wideband,  // measured over target mixture, with the closed-loop trims folded in while in closed loop
    Both,      // the wideband where it can speak for a record, the fuel trims where it cannot
};

// "automatic", "trims", "wideband", "both": the words of korvane-cli's --source.
QString correction_source_word(CorrectionSource source);
std::optional<CorrectionSource> correction_source_from_word(const QString &word);
// For the window: "Automatic", "Fuel trims", "Wideband", "Wideband, trims elsewhere".
QString correction_source_title(CorrectionSource source);

// The source a run uses, decided from what the log holds, with the analysis log lines that say which and why.
struct CorrectionChoice {
    CorrectionSource source = CorrectionSource::Trims; // never Automatic
    bool ok = true; // false: the source asked for cannot work with the columns mapped
    QStringList log_lines;
};

// `fixed_target` is the lambda a setting supplies for closed loop where no target is logged; 0 for none.
CorrectionChoice choose_correction(CorrectionSource asked, const AnalysisColumns &columns, double fixed_target);
