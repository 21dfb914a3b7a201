/*
 * Turns a log's raw bytes into text in two steps: the first bytes settle an encoding, by
 * byte-order mark or else by the system's locale, and that choice then drives the decoding.
 * Decoding a single line starts afresh on each call, while the stream decoder keeps its state
 * between chunks, so its chunks must arrive in file order. The numeric value of the encoding kind
 * indexes a table in both Qt branches, so the enum and the two tables must change together.
 */
#include "core/mapping/LogEncoding.h"

#include <QtGlobal>

#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
#include <QStringDecoder>
#include <langinfo.h>
#else
#include <QTextCodec>
#include <QTextDecoder>
#endif

#include <cstring>

namespace {

#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
using Encoding = QStringConverter::Encoding;
#endif

} // namespace

LogEncoding LogEncoding::from_start(const QByteArray &first_bytes)
{
    // The size is passed in because some marks hold zero bytes, where a string length would stop.
    // It is checked before the compare, so an empty or very short file matches no longer mark.
    const auto starts_with = [&](const char *mark, int size) {
        return first_bytes.size() >= size && std::memcmp(first_bytes.constData(), mark, size_t(size)) == 0;
    };
    // The longer marks first: UTF-32 LE starts with the mark of UTF-16 LE.
    if (starts_with("\x00\x00\xfe\xff", 4))
        return LogEncoding(Kind::Utf32BE);
    if (starts_with("\xff\xfe\x00\x00", 4))
        return LogEncoding(Kind::Utf32LE);
    if (starts_with("\xfe\xff", 2))
        return LogEncoding(Kind::Utf16BE);
    if (starts_with("\xff\xfe", 2))
        return LogEncoding(Kind::Utf16LE);
    if (starts_with("\xef\xbb\xbf", 3))
        return LogEncoding(Kind::Utf8);
    return LogEncoding(system_kind());
}

LogEncoding::Kind LogEncoding::system_kind()
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    // Qt 6 takes every Unix system to be UTF-8; a Latin-1 locale is still honoured, as Qt 5 honoured it.
    const QByteArray name = QByteArray(nl_langinfo(CODESET)).toLower();
    // Compared in lower case, so a codeset reported as "ISO-8859-1" matches too. Every other
    // codeset is read as UTF-8.
    if (name == "iso-8859-1" || name == "iso8859-1" || name == "latin1")
        return Kind::Latin1;
    return Kind::Utf8;
#else
    const int mib = QTextCodec::codecForLocale()->mibEnum();
    // These are IANA MIB numbers, 4 for ISO-8859-1 and 106 for UTF-8.
    if (mib == 4)
        return Kind::Latin1;
    if (mib == 106)
        return Kind::Utf8;
    return Kind::System;
#endif
}

bool LogEncoding::cuts_at_newline_bytes() const
{
    // In UTF-16 a 0x0A byte can be half of another character: U+010A is stored as 0A 01 in
    // little-endian order. A System codec may be multi-byte, so it is left out as well.
    return kind == Kind::Utf8 || kind == Kind::Latin1;
}

bool LogEncoding::is_latin1() const
{
    return kind == Kind::Latin1;
}

#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)

namespace {

Encoding qt_encoding(int kind_number)
{
    static constexpr Encoding encodings[] = {Encoding::Utf8, Encoding::Utf16LE, Encoding::Utf16BE,
        Encoding::Utf32LE, Encoding::Utf32BE, Encoding::Latin1, Encoding::System};
    return encodings[kind_number];
}

} // namespace

QString LogEncoding::decode_line(const char *begin, qsizetype size) const
{
    // Not stateless: bytes of a sequence cut off at the very end are left undecoded, as Qt 5 leaves them.
    QStringDecoder decoder(qt_encoding(int(kind)), QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(QByteArrayView(begin, size));
}

struct LogEncoding::StreamDecoder::State {
    QStringDecoder decoder;
};

LogEncoding::StreamDecoder::StreamDecoder(const LogEncoding &encoding)
    : state(new State{QStringDecoder(qt_encoding(int(encoding.kind)))})
{
}

QString LogEncoding::StreamDecoder::decode(const QByteArray &bytes)
{
    // The decoder holds back an unfinished sequence: C3 ending one chunk and A9 starting the next
    // give one "é".
    return state->decoder.decode(bytes);
}

#else

namespace {

QTextCodec *qt_codec(int kind_number)
{
    static const char *const names[] = {"UTF-8", "UTF-16LE", "UTF-16BE", "UTF-32LE", "UTF-32BE", "ISO-8859-1"};
    // The table has six names for seven kinds, so System, numbered 6, takes the locale's codec.
    if (kind_number >= int(sizeof names / sizeof *names))
        return QTextCodec::codecForLocale();
    return QTextCodec::codecForName(names[kind_number]);
}

} // namespace

QString LogEncoding::decode_line(const char *begin, qsizetype size) const
{
    // IgnoreHeader keeps a byte-order mark as a character.
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    return qt_codec(int(kind))->toUnicode(begin, int(size), &state);
}

struct LogEncoding::StreamDecoder::State {
    std::unique_ptr<QTextDecoder> decoder;
};

LogEncoding::StreamDecoder::StreamDecoder(const LogEncoding &encoding)
    : state(new State{std::unique_ptr<QTextDecoder>(qt_codec(int(encoding.kind))->makeDecoder())})
{
}

QString LogEncoding::StreamDecoder::decode(const QByteArray &bytes)
{
    return state->decoder->toUnicode(bytes);
}

#endif

// Defined here because the unique_ptr needs the complete State to delete it.
LogEncoding::StreamDecoder::~StreamDecoder() = default;
