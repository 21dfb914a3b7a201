#include "core/analysis/layouts/UserPresetStore.h"

#include "core/analysis/layouts/TableLayoutRules.h"
#include "core/mapping/ReadNumber.h"

#include <QSettings>

namespace {

// A text as stored. A value written by hand without quotes, such as 10,20, reads back from the file as a list;
// its items joined by commas are the text that was meant.
QString stored_text(QSettings &store, const QString &key, const char *missing)
{
    const QVariant value = store.value(key, QLatin1String(missing));
    if (value.userType() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

} // namespace

namespace UserPresetStore {

QString key(qint32 n, const char *suffix)
{
    return QStringLiteral("USER_PRESET") + QString::number(n) + QLatin1String(suffix);
}

qint32 count(QSettings &store)
{
    // Presets are made one by one in the editor; a count beyond any such list only comes from a damaged
    // store, and would have the layout list build billions of default presets. Read as every stored number is,
    // so a count too large for an integer is held at the limit too, rather than wrapping to any value at all.
    const double stored = read_number(store.value(QLatin1String(count_key)).toString());
    return qint32(qBound(0.0, stored, double(max_count)));
}

void set_count(QSettings &store, qint32 n)
{
    store.setValue(QLatin1String(count_key), n);
}

TableLayout load(QSettings &store, qint32 n)
{
    const QString name = stored_text(store, key(n, name_suffix), default_name);
    const QString map_text = stored_text(store, key(n, map_suffix), default_map_text);
    const QString rpm_text = stored_text(store, key(n, rpm_suffix), default_rpm_text);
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
