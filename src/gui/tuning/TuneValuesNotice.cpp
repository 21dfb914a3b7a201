/*
 * Creates the one shared notice on the first call to instance().
 */
#include "gui/tuning/TuneValuesNotice.h"

TuneValuesNotice &TuneValuesNotice::instance()
{
    static TuneValuesNotice notice;
    return notice;
}
