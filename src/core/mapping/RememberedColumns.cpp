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

// Stored in place of a column name, which a header field cannot be: a line end ends a field.
const QString no_column = QStringLiteral("\n");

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

std::optional<int> RememberedColumns::column(ParameterId id) const
{
    const QVariant name = store->value(key(id));
    if (!name.isValid())
        return std::nullopt;
    if (name.toString() == no_column)
        return -1;
    const int column = header.indexOf(name.toString());
    return column >= 0 ? std::optional<int>(column) : std::nullopt;
}

void RememberedColumns::remember(ParameterId id, int column)
{
    store->setValue(key(id), column >= 0 && column < header.size() ? header.at(column) : no_column);
}

void RememberedColumns::forget(ParameterId id)
{
    store->remove(key(id));
}
