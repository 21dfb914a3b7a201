/*
 * Decides from the mapped columns which analyses a run makes, and collects the log lines that tell
 * the user so. The options are settled first, in an order where later ones build on earlier ones,
 * then the failures are gathered, and the option lines are written only when the run can go ahead.
 */
#include "core/analysis/reading/AnalysisOptions.h"

#include "core/analysis/reading/AnalysisColumns.h"
#include "core/analysis/reading/AnalysisLogText.h"

using namespace analysis_log;

OptionDecision decide_options(const AnalysisColumns &columns, bool maf_mode, const CorrectionChoice &correction)
{
    OptionDecision decision;
    AnalysisOptions &options = decision.options;
    QStringList &lines = decision.log_lines;

    const bool missing = !(columns.is_mapped(ParameterId::Rpm) && columns.is_mapped(ParameterId::Map));
    if (missing)
        lines << error_line(QStringLiteral("The analyzer requires RPM and MAP to be defined to work properly."));

    if (columns.is_mapped(ParameterId::BlmBankA)) {
        options.blm_analysis = true;
        options.dual_bank = columns.is_mapped(ParameterId::BlmBankB);
        // With two banks both INT columns are needed: BLM for both banks but INT for bank A alone
        // leaves the INT analysis off.
        options.int_analysis = columns.is_mapped(ParameterId::IntBankA)
            && (!options.dual_bank || columns.is_mapped(ParameterId::IntBankB));
        if (columns.is_mapped(ParameterId::Maf)) {
            options.maf_mode = maf_mode;
        } else {
            options.maf_mode = false;
            decision.ve_analysis_only = true;
        }
    }
    options.correction = correction.source;
    // The EGO correction serves only where BLM bank A is not mapped.
    options.ego_trim = !options.blm_analysis && columns.is_mapped(ParameterId::EgoCorrection);
    if (options.makes_vectors() && !options.blm_analysis)
        decision.ve_analysis_only = !columns.is_mapped(ParameterId::Maf);
    // A mapped knock counter takes precedence; retard is used only in its absence.
    options.knock_from_retard =
        !columns.is_mapped(ParameterId::KnockCounter) && columns.is_mapped(ParameterId::KnockRetard);
    options.knock_analysis = columns.is_mapped(ParameterId::KnockCounter) || options.knock_from_retard;

    // Failing here does not return yet, so missing RPM or MAP and the lack of any analyzer are
    // both reported in one go.
    bool failed = missing || !correction.ok;
    if (!options.knock_analysis && !options.makes_vectors()) {
        lines << error_line(QStringLiteral("No analyzers could be enabled.")) << separator_line();
        failed = true;
    } else {
        lines << separator_line();
    }

    if (failed) {
        // The correction's own lines are written on either outcome, here ahead of the closing
        // error, so its reason for failing reaches the log.
        lines << correction.log_lines << error_line(QStringLiteral("Major parameter mapping is missing, cannot analyze!"));
        return decision;
    }
    decision.ok = true;
    lines << option_line(QStringLiteral("BLM Analysis"), options.blm_analysis)
          << option_line(QStringLiteral("INT Analysis"), options.int_analysis)
          << option_line(QStringLiteral("Dual Bank Mode"), options.dual_bank)
          << option_line(options.knock_from_retard ? QStringLiteral("Knock Analysis (from Knock Retard)")
                                                   : QStringLiteral("Knock Analysis"),
                         options.knock_analysis)
          << option_line(QStringLiteral("MAF Mode"), options.maf_mode) << correction.log_lines;
    return decision;
}
