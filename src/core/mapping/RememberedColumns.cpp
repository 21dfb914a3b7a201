#include "core/mapping/RememberedColumns.h"

#include <QCryptographicHash>
#include <QSettings>

namespace {

QString hash_of(const QStringList &header)
{
    // Fields joined by a character no field can hold (a line end ends a field), so no two headers share a text.
    const QByteArray text = header.join(QLatin1Char('\n')).toUtf8() + QByteArray::number(header.size());
    return QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Sha1).toHex());
}

} // namespace

RememberedColumns::RememberedColumns(QSettings &store, const QStringList &header)
    : store(&store)
    , header(header)
    , header_key(hash_of(header))
{
}

QString RememberedColumns::key(ParameterId id) const
{
    return QStringLiteral("REMEMBERED_COLUMNS/") + header_key + QLatin1Char('/')
        + QString::number(static_cast<int>(id));
}

int RememberedColumns::column(ParameterId id) const
{
    const QVariant name = store->value(key(id));
    return name.isValid() ? header.indexOf(name.toString()) : -1;
}

void RememberedColumns::remember(ParameterId id, int column)
{
    if (column >= 0 && column < header.size())
        store->setValue(key(id), header.at(column));
}

void RememberedColumns::forget(ParameterId id)
{
    store->remove(key(id));
}
