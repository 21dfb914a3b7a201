/*
 * Settles which source corrects a run's records and words the log lines that explain the decision.
 * choose_correction looks at which columns are mapped, not at their readings, so one answer covers
 * the whole run. An automatic request resolves to Trims or Wideband; an explicit one is kept as
 * asked, and ok turns false when a wideband request lacks its columns. The word functions convert
 * between the enum and its text.
 */
#include "core/analysis/correction/CorrectionSource.h"

#include "core/analysis/reading/AnalysisColumns.h"
#include "core/analysis/reading/AnalysisLogText.h"

QString correction_source_word(CorrectionSource source)
{
    switch (source) {
    case CorrectionSource::Automatic: return QStringLiteral("automatic");
    case CorrectionSource::Trims: return QStringLiteral("trims");
    case CorrectionSource::Wideband: return QStringLiteral("wideband");
    case CorrectionSource::Both: return QStringLiteral("both");
    }
    return QString();
}

std::optional<CorrectionSource> correction_source_from_word(const QString &word)
{
    // Matching through correction_source_word keeps both directions on one spelling. A new source
    // must also join this list, or its word will not be recognised. The comparison is exact,
    // including case.
    for (const CorrectionSource source : {CorrectionSource::Automatic, CorrectionSource::Trims,
                                          CorrectionSource::Wideband, CorrectionSource::Both}) {
        if (correction_source_word(source) == word)
            return source;
    }
    return std::nullopt;
}

QString correction_source_title(CorrectionSource source)
{
    switch (source) {
    case CorrectionSource::Automatic: return QStringLiteral("Automatic");
    case CorrectionSource::Trims: return QStringLiteral("Fuel trims");
    case CorrectionSource::Wideband: return QStringLiteral("Wideband");
    case CorrectionSource::Both: return QStringLiteral("Wideband, trims elsewhere");
    }
    return QString();
}

namespace {

// For Trims and the reason "as chosen" this gives "Correction source: Fuel trims (as chosen)."
QString source_line(CorrectionSource source, const QString &reason)
{
    return QStringLiteral("Correction source: ") + correction_source_title(source) + QStringLiteral(" (") + reason
        + QStringLiteral(").");
}

} // namespace

CorrectionChoice choose_correction(CorrectionSource asked, const AnalysisColumns &columns, double fixed_target)
{
    CorrectionChoice choice;
    const bool measured = columns.is_mapped(ParameterId::MeasuredMixture);
    const bool logged_target = columns.is_mapped(ParameterId::TargetMixture);
    // A fixed target of 0 or below counts as none.
    const bool target = logged_target || fixed_target > 0;
    const bool trims = columns.is_mapped(ParameterId::BlmBankA) || columns.is_mapped(ParameterId::EgoCorrection);
    const QString fixed_target_warning = QStringLiteral(
        "WARNING: no target mixture is logged; closed-loop records are corrected toward lambda ")
        + QString::number(fixed_target) + QStringLiteral(
              " (TUNE_CLOSED_LOOP_TARGET_LAMBDA), a guess: open-loop records have no target.");

    switch (asked) {
    case CorrectionSource::Automatic:
        // Only a logged target qualifies here; a fixed one is considered only after the trims have
        // been ruled out.
        if (measured && logged_target) {
            choice.source = CorrectionSource::Wideband;
            choice.log_lines << source_line(choice.source, QStringLiteral("automatic: the log holds a measured and a "
                                                                           "target mixture"));
        } else if (trims || !measured || !target) {
            // A log without a wideband leaves nothing to choose, and nothing to say.
            choice.source = CorrectionSource::Trims;
            // The branch above took every log with both mixtures, so a measured mixture here means
            // that the target is not logged.
            if (measured)
                choice.log_lines << source_line(choice.source,
                                                QStringLiteral("automatic: the log holds no target mixture"));
        } else {
            // Getting here takes a measured mixture, no trims, no logged target and a positive
            // fixed target, so the warning needs no condition.
            choice.source = CorrectionSource::Wideband;
            choice.log_lines << source_line(choice.source, QStringLiteral("automatic: no fuel trim is logged"))
                             << fixed_target_warning;
        }
        return choice;
    case CorrectionSource::Trims:
        choice.source = CorrectionSource::Trims;
        choice.log_lines << source_line(choice.source, QStringLiteral("as chosen"));
        return choice;
    case CorrectionSource::Wideband:
    case CorrectionSource::Both:
        choice.source = asked;
        // Both has the same needs as Wideband: mapped trims do not make up for a missing mixture
        // column.
        if (!measured || !target) {
            // source still names the request, so callers must check ok before using it.
            choice.ok = false;
            choice.log_lines << analysis_log::error_line(
                correction_source_title(asked)
                + QStringLiteral(" needs a Measured Mixture column and a Target Mixture column (or a closed-loop "
                                 "target in TUNE_CLOSED_LOOP_TARGET_LAMBDA)."));
            return choice;
        }
        choice.log_lines << source_line(choice.source, QStringLiteral("as chosen"));
        // The check above guarantees some target, so without a logged one fixed_target is positive
        // and the warning quotes a real setting.
        if (!logged_target)
            choice.log_lines << fixed_target_warning;
        return choice;
    }
    return choice;
}
