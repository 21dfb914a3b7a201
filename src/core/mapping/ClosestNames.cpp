/*
 * Ranks every name by its case-folded edit distance to the typed text and returns the first few,
 * so an empty list or a count of zero gives an empty result.
 */
#include "core/mapping/ClosestNames.h"

#include <QVector>

#include <algorithm>
#include <numeric>

namespace {

// The fewest letters to insert, delete or replace to turn one text into the other.
int edit_distance(const QString &a, const QString &b)
{
    // One row of the distance table, updated in place: after pass i, row[j] is the cost of turning
    // the first i letters of a into the first j of b. The upper-left value is kept in diagonal
    // because the update overwrites it.
    QVector<int> row(b.size() + 1);
    std::iota(row.begin(), row.end(), 0);
    for (int i = 1; i <= a.size(); ++i) {
        int diagonal = row[0];
        row[0] = i;
        for (int j = 1; j <= b.size(); ++j) {
            const int above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

} // namespace

QStringList closest_names(const QStringList &names, const QString &name, int count)
{
    const QString typed = name.toCaseFolded();
    QVector<QPair<int, int>> ranked; // distance, index
    for (int i = 0; i < names.size(); ++i)
        ranked.append({edit_distance(names[i].toCaseFolded(), typed), i});
    std::stable_sort(ranked.begin(), ranked.end());
    QStringList closest;
    for (int i = 0; i < ranked.size() && i < count; ++i)
        closest.append(names[ranked[i].second]);
    return closest;
}
