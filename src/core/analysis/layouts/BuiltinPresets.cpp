/*
 * Holds the built-in layouts as plain text and builds the name each is listed under.
 * TableLayoutList::rebuild turns the axis texts into numbers through make_layout, which reads an
 * unreadable piece as 0. A typo after the first piece of an axis therefore breaks the strict rise,
 * and the layout is left out of the list.
 */
#include "core/analysis/layouts/BuiltinPresets.h"

QString BuiltinPreset::name() const
{
    // TableLayoutList::rebuild compares this name with load_axis_layout_name to find the default
    // layout, so a changed code, table text or separator can leave the list without a default.
    return QLatin1Char('$') + QLatin1String(code) + QLatin1String(" : ") + QLatin1String(table);
}

const QVector<BuiltinPreset> &builtin_presets()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. In each entry the RPM axis comes before the MAP axis, the reverse of make_layout's
    // parameters.
    static const QVector<BuiltinPreset> presets{
        {"EE", "Lower VE Table (400-2000RPM)", "400,600,800,1000,1200,1400,1600,1800,2000",
         "20,25,30,35,40,45,50,55,60,65,70,75,80,85,90,95,100", false},
        {"EE", "Upper VE Table (2000-7000RPM)",
         "2000,2200,2400,2600,2800,3000,3200,3400,3600,3800,4000,4500,5000,5500,6000,6500,7000",
         "20,25,30,35,40,45,50,55,60,65,70,75,80,85,90,95,100", false},
        {"0D", "Main VE Table", "400,800,1200,1600,2000,2400,2800,3200,3600,4000,4400,4800,5200,5600,6000,6400",
         "20,25,30,35,40,50,60,70,80,90,100", false},
        {"61", "Main VE Table", "400,800,1200,1600,2000,2400,2800,3200", "20,30,40,50,60,70,80,90,100", true},
        {"Generic", "Default",
         "200,400,600,800,1000,1200,1400,1600,1800,2000,2200,2400,2600,2800,3000,3500,4000,4500,5000,5500,6000,"
         "6500,7000,8000,9000,10000",
         "10,15,20,25,30,35,40,45,50,55,60,65,70,75,80,85,90,95,100,105,110", false},
        // For a load axis other than MAP (see LoadAxis): the engine load in percent, the air per revolution in mg
        // (about 150 at idle to 1000 at full load per litre of displacement, more with boost).
        {"Generic", "Engine Load (%)",
         "400,600,800,1000,1200,1400,1600,1800,2000,2200,2400,2600,2800,3000,3500,4000,4500,5000,5500,6000,6500,"
         "7000",
         "10,15,20,25,30,35,40,45,50,55,60,65,70,75,80,85,90,95,100", false},
        {"Generic", "MAF per Revolution (mg/rev)",
         "400,600,800,1000,1200,1400,1600,1800,2000,2200,2400,2600,2800,3000,3500,4000,4500,5000,5500,6000,6500,"
         "7000",
         "100,150,200,250,300,350,400,450,500,600,700,800,900,1000,1200,1400,1600,1800,2000,2500,3000", false},
    };
    return presets;
}
