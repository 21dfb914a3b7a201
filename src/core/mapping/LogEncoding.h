#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

// The text encoding of a log, as a text stream picks it: a byte-order mark at the start names a Unicode
// encoding, else the system's encoding applies. Qt 5 decodes through QTextCodec, Qt 6 through QStringDecoder;
// both give the same characters, a broken sequence included.
class LogEncoding final {
public:
    // From the first bytes of the file (four are enough to see any byte-order mark).
    static LogEncoding from_start(const QByteArray &first_bytes);

    // Every byte below 0x80 is that ASCII character and a newline byte always ends a line, so a log can be cut at
    // newline bytes and its ASCII lines need no decoding.
    bool cuts_at_newline_bytes() const;
    // Each byte is the character of the same number.
    bool is_latin1() const;

    // One line on its own, with no state carried from the lines before it; a byte-order mark stays a character.
    QString decode_line(const char *begin, qsizetype size) const;

    // Decodes a file in chunks: a sequence cut at a chunk's end is finished by the next, and a leading
    // byte-order mark is dropped.
    class StreamDecoder final {
    public:
        explicit StreamDecoder(const LogEncoding &encoding);
        ~StreamDecoder();
        StreamDecoder(const StreamDecoder &) = delete;
        StreamDecoder &operator=(const StreamDecoder &) = delete;
        QString decode(const QByteArray &bytes);

    private:
        struct State;
        std::unique_ptr<State> state;
    };

private:
    enum class Kind { Utf8, Utf16LE, Utf16BE, Utf32LE, Utf32BE, Latin1, System };
    explicit LogEncoding(Kind kind) : kind(kind) {}
    static Kind system_kind();

    Kind kind;
};
