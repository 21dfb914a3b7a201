#include "analysis/UserPresetStore.h"

#include "analysis/TableLayoutRules.h"

#include <QSettings>

namespace UserPresetStore {

QString key(qint32 n, const char *suffix)
{
    return QStringLiteral("USER_PRESET") + QString::number(n) + QLatin1String(suffix);
}

qint32 count(QSettings &store)
{
    // Presets are made one by one in the editor; a count beyond any such list only comes from a damaged
    // store, and would have the layout list build billions of default presets.
    return qBound(0, store.value(QLatin1String(count_key), 0).toInt(), max_count);
}

void set_count(QSettings &store, qint32 n)
{
    store.setValue(QLatin1String(count_key), n);
}

TableLayout load(QSettings &store, qint32 n)
{
    const QString name = store.value(key(n, name_suffix), QLatin1String(default_name)).toString();
    const QString map_text = store.value(key(n, map_suffix), QLatin1String(default_map_text)).toString();
    const QString rpm_text = store.value(key(n, rpm_suffix), QLatin1String(default_rpm_text)).toString();
    const bool flipped = store.value(key(n, flipped_suffix), false).toBool();
    TableLayout layout = make_layout(name, map_text, rpm_text, flipped);
    layout.user_index = n;
    return layout;
}

void save(QSettings &store, qint32 n, const TableLayout &layout)
{
    store.setValue(key(n, name_suffix), layout.name);
    store.setValue(key(n, map_suffix), axis_to_text(layout.map_axis));
    store.setValue(key(n, rpm_suffix), axis_to_text(layout.rpm_axis));
    store.setValue(key(n, flipped_suffix), layout.flipped);
}

void create(QSettings &store, TableLayout &layout)
{
    const qint32 n = count(store);
    save(store, n, layout);
    layout.user_index = n;
    set_count(store, n + 1);
}

} // namespace UserPresetStore
