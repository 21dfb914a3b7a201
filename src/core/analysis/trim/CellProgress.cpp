/*
 * Writes one cell's progress, testing compared first because uncompared distances may be mere
 * defaults.
 */
#include "core/analysis/trim/CellProgress.h"

QString progress_text(const CellProgress &progress)
{
    if (!progress.compared)
        return QStringLiteral("---");
    return QString::number(progress.before, 'f', 1) + QStringLiteral(" \u2192 ") + QString::number(progress.now, 'f', 1);
}
