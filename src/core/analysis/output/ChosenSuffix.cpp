/*
 * Completes a file name from a save dialog by comparing its ending with the suffixes written in
 * the dialog's filter texts.
 */
#include "core/analysis/output/ChosenSuffix.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

namespace {

// The suffixes of "Name (*.a *.b)", without their dots.
QStringList filter_suffixes(const QString &filter)
{
    // Captures what follows each "*." up to a blank, bracket, semicolon or star, so "(*.jpg
    // *.jpeg)" gives two suffixes and "(*.*)" gives none.
    static const QRegularExpression pattern(QStringLiteral("\\*\\.([^\\s();*]+)"));
    QStringList suffixes;
    for (auto match = pattern.globalMatch(filter); match.hasNext();)
        suffixes.append(match.next().captured(1));
    return suffixes;
}

} // namespace

QString with_chosen_suffix(const QString &path, const QString &chosen_filter, const QString &offered_filters)
{
    const QStringList chosen = filter_suffixes(chosen_filter);
    if (path.isEmpty() || chosen.size() != 1)
        return path;
    const QString suffix = QFileInfo(path).suffix();
    // An ending that is not offered counts as part of the name: "run.v2" with SVG chosen becomes
    // "run.v2.svg", whereas "run.png" stays as it is if PNG is offered.
    if (!suffix.isEmpty() && filter_suffixes(offered_filters).contains(suffix, Qt::CaseInsensitive))
        return path;
    return path + QLatin1Char('.') + chosen.first();
}
