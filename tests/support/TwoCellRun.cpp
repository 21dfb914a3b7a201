/*
 * Stores the layout, builds the window, feeds it a short log, runs it and then picks layout and
 * method by their position in the combo boxes.
 */
#include "support/TwoCellRun.h"

#include "core/tuning/SettingsStore.h"
#include "support/FixtureFolder.h"
#include "support/WarningCollector.h"

#include <QComboBox>

std::unique_ptr<AnalysisWindowRig> run_two_cells(FixtureFolder &dir, QStringList &warnings)
{
    {
        // The inner scope destroys the store object, which writes out its pending values, before
        // the window is built.
        const auto store = SettingsStore::open();
        store->setValue(QStringLiteral("N_USER_PRESETS"), 1);
        store->setValue(QStringLiteral("USER_PRESET0_NAME"), QStringLiteral("Two cells"));
        store->setValue(QStringLiteral("USER_PRESET0_MAP"), QStringLiteral("50,100"));
        store->setValue(QStringLiteral("USER_PRESET0_RPM"), QStringLiteral("1000,2000"));
        store->setValue(QStringLiteral("USER_PRESET0_FLIPPED"), false);
    }
    auto rig = build_form<AnalysisWindowRig>(warnings);
    // 140 / 128 = 1.09375, the trim of 109.4. Each value counts under the next label up: 70 goes
    // to 100, though 50 is nearer.
    rig->add_log(dir.write("drive.csv", "RPM,MAP,BLM,KNOCK\nskipped\n900,30,140,0\n900,30,140,0\n"
                                        "900,30,140,0\n900,30,140,0\n900,30,140,0\n900,30,140,0\n"
                                        "1900,70,128,0\n"));
    rig->run();
    rig->find<QComboBox>("table_layout_box")->setCurrentIndex(0);
    rig->find<QComboBox>("method_box")->setCurrentIndex(1); // Strict Cell: whole counts
    return rig;
}
