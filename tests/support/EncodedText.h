#pragma once

#include <QByteArray>
#include <QString>

// `text` in the bytes of "UTF-8", "UTF-16LE" or "UTF-16BE", with a byte-order mark only where the text holds one.
// Written out here rather than through a Qt codec, which Qt 6 no longer has.
QByteArray encoded_text(const char *encoding, const QString &text);
