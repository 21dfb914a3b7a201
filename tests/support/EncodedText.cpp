/*
 * Encodes text by hand, one UTF-16 code unit at a time, unless UTF-8 is asked for.
 */
#include "support/EncodedText.h"

#include <cstring>

QByteArray encoded_text(const char *encoding, const QString &text)
{
    if (std::strcmp(encoding, "UTF-8") == 0)
        return text.toUtf8();
    const bool big_endian = std::strcmp(encoding, "UTF-16BE") == 0;
    Q_ASSERT(big_endian || std::strcmp(encoding, "UTF-16LE") == 0);
    QByteArray bytes;
    bytes.reserve(2 * text.size());
    for (const QChar c : text) {
        const char high = char(c.unicode() >> 8);
        const char low = char(c.unicode() & 0xff);
        // U+20AC becomes 20 AC in big-endian order and AC 20 in little-endian.
        bytes.append(big_endian ? high : low);
        bytes.append(big_endian ? low : high);
    }
    return bytes;
}
