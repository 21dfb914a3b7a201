#include "core/mapping/CsvRecord.h"

#include <algorithm>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

constexpr int minimum_capacity = 256;

// What the quick split of a line has to stop at.
enum class Mark : unsigned char { Plain, Separator, Special };

// The delimiter, CR and LF end fields; double quotes and backslashes need the full rules.
struct MarkTable {
    Mark marks[128] = {};
    constexpr explicit MarkTable(char delimiter)
    {
        marks[int(delimiter)] = Mark::Separator;
        marks[int('\r')] = Mark::Separator;
        marks[int('\n')] = Mark::Separator;
        marks[int('"')] = Mark::Special;
        marks[int('\\')] = Mark::Special;
    }
};
constexpr MarkTable comma_marks(',');
constexpr MarkTable semicolon_marks(';');
constexpr MarkTable tab_marks('\t');

// The quick split knows the delimiters loggers use; any other goes the full way.
const MarkTable *marks_for(QChar delimiter)
{
    switch (delimiter.unicode()) {
    case ',': return &comma_marks;
    case ';': return &semicolon_marks;
    case '\t': return &tab_marks;
    default: return nullptr;
    }
}

// Splits a line that holds no double quote (when quoted) and no backslash (when escapes) into `text` and
// `bounds`, which have room for the line and a field at every character: the line is copied once and its fields
// are the pieces between separators. The count of bounds written, or -1 when the line holds a character that
// needs the full rules.
int split_plain_line(QStringView line, bool quoted, bool escapes, const MarkTable &mark_table, QChar *text,
                     int *bounds)
{
    const QChar *const chars = line.data();
    const int length = int(line.size());
    std::copy_n(chars, length, text);
    int *next_bound = bounds;
    int field_start = 0;
    for (int i = 0; i < length; ++i) {
        const ushort c = chars[i].unicode();
        if (c >= 128)
            continue;
        switch (mark_table.marks[c]) {
        case Mark::Plain:
            break;
        case Mark::Separator:
            *next_bound++ = field_start;
            *next_bound++ = i;
            field_start = i + 1;
            break;
        case Mark::Special:
            if ((c == '"' && quoted) || (c == '\\' && escapes))
                return -1;
            break;
        }
    }
    *next_bound++ = field_start;
    *next_bound++ = length;
    return int(next_bound - bounds);
}

#ifdef __SSE2__
// split_plain_line for a line of ASCII bytes, sixteen bytes at a time: log lines are mostly short numbers, so
// a byte-by-byte loop would spend a step on every digit. Each block is widened to text as it is split.
class AsciiBlockSplitter final {
public:
    AsciiBlockSplitter(bool quoted, bool escapes, char delimiter)
        : quoted(quoted), escapes(escapes), delimiters(_mm_set1_epi8(delimiter))
    {
    }

    // The line's characters go to `text` and its fields' bounds to `bounds`, which have room for the line and
    // a field at every byte, so that no separator has to check for it. The count of bounds written, or -1.
    int split(QLatin1String line, QChar *text, int *bounds)
    {
        const char *const bytes = line.data();
        const int length = line.size();
        next_bound = bounds;
        int block = 0;
        for (; block + 16 <= length; block += 16) {
            const __m128i v = load(bytes + block);
            if (!take(v, block, 0xFFFF))
                return -1;
            widen(v, text + block);
        }
        if (block < length) {
            if (length >= 16) {
                // The last sixteen bytes, of which those already taken are masked off: loading them again
                // is cheaper than copying the rest out.
                const int start = length - 16;
                const __m128i v = load(bytes + start);
                if (!take(v, start, (0xFFFFu << (block - start)) & 0xFFFF))
                    return -1;
                widen(v, text + start);
            } else {
                char padded[16] = {}; // NUL bytes are plain
                std::memcpy(padded, bytes, size_t(length));
                const __m128i v = load(padded);
                if (!take(v, 0, 0xFFFF))
                    return -1;
                QChar widened[16];
                widen(v, widened);
                std::copy_n(widened, length, text);
            }
        }
        *next_bound++ = field_start;
        *next_bound++ = length;
        return int(next_bound - bounds);
    }

private:
    static __m128i load(const char *bytes) { return _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes)); }
    static unsigned mask_of(__m128i v, char c)
    {
        return unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(c))));
    }
    // Sixteen ASCII bytes as sixteen characters.
    static void widen(__m128i v, QChar *text)
    {
        const __m128i zero = _mm_setzero_si128();
        _mm_storeu_si128(reinterpret_cast<__m128i *>(text), _mm_unpacklo_epi8(v, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(text + 8), _mm_unpackhi_epi8(v, zero));
    }

    // The bytes of `v` picked by `picked`, which start at `offset` in the line; false at one that needs the
    // full rules.
    bool take(__m128i v, int offset, unsigned picked)
    {
        // A byte above ASCII has its top bit set.
        unsigned special = unsigned(_mm_movemask_epi8(v));
        if (quoted)
            special |= mask_of(v, '"');
        if (escapes)
            special |= mask_of(v, '\\');
        if (special & picked)
            return false;
        unsigned separators = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, delimiters)));
        separators |= mask_of(v, '\r') | mask_of(v, '\n');
        for (separators &= picked; separators; separators &= separators - 1) {
            const int i = offset + __builtin_ctz(separators);
            *next_bound++ = field_start;
            *next_bound++ = i;
            field_start = i + 1;
        }
        return true;
    }

    const bool quoted;
    const bool escapes;
    const __m128i delimiters;
    int *next_bound = nullptr;
    int field_start = 0;
};
#endif

// Grows room that is kept for every later line to at least `needed`, at least doubling it, so that appending
// a field at a time costs no more than copying it. Seldom done: out of line, so that the check stays small.
template <typename T>
Q_NEVER_INLINE void widen_room(std::vector<T> &room, size_t needed)
{
    room.resize(std::max(needed, std::max(2 * room.size(), size_t(minimum_capacity))));
}

template <typename T>
void grow_room(std::vector<T> &room, size_t needed)
{
    if (room.size() < needed)
        widen_room(room, needed);
}

} // namespace

QStringList CsvRecord::to_list() const
{
    QStringList list;
    list.reserve(size());
    for (int i = 0; i < size(); ++i)
        list.append(field(i).toString());
    return list;
}

void CsvRecord::clear()
{
    text_length = 0;
    bound_count = 0;
    open_field_start = 0;
}

void CsvRecord::make_room_for_line(int length)
{
    grow_room(text, size_t(length));
    grow_room(bounds, 2 * (size_t(length) + 1));
}

void CsvRecord::hold_whole_line(int length, int count_of_bounds)
{
    text_length = open_field_start = length;
    bound_count = count_of_bounds;
}

void CsvRecord::append_text(QStringView more)
{
    const size_t needed = size_t(text_length) + size_t(more.size());
    grow_room(text, needed);
    std::copy(more.begin(), more.end(), text.begin() + text_length);
    text_length = int(needed);
}

void CsvRecord::end_field()
{
    grow_room(bounds, size_t(bound_count) + 2);
    bounds[size_t(bound_count++)] = open_field_start;
    bounds[size_t(bound_count++)] = text_length;
    open_field_start = text_length;
}

void CsvRecord::append_field(QStringView more)
{
    append_text(more);
    end_field();
}

void CsvRecord::drop_last_field()
{
    if (bound_count >= 2)
        bound_count -= 2;
}

void split_csv_line(QStringView line, bool quoted, bool escapes, CsvRecord &fields, QChar delimiter)
{
    fields.clear();
    if (const MarkTable *marks = marks_for(delimiter)) {
        const int length = int(line.size());
        fields.make_room_for_line(length);
        const int bound_count =
            split_plain_line(line, quoted, escapes, *marks, fields.text.data(), fields.bounds.data());
        if (bound_count >= 0) {
            fields.hold_whole_line(length, bound_count);
            return;
        }
    }

    bool in_quotes = false;
    bool escape_pending = false;
    const QChar *chars = line.data();
    const qsizetype length = line.size();
    qsizetype run_start = 0; // characters since run_start are copied in one piece
    for (qsizetype i = 0; i < length; ++i) {
        const QChar c = chars[i];
        if (in_quotes) {
            if (c == QLatin1Char('"')) {
                fields.append_text(line.mid(run_start, i - run_start));
                run_start = i + 1;
                in_quotes = false;
            }
        } else if (escape_pending) {
            escape_pending = false;
        } else if (quoted && c == QLatin1Char('"')) {
            fields.append_text(line.mid(run_start, i - run_start));
            run_start = i + 1;
            in_quotes = true;
        } else if (escapes && c == QLatin1Char('\\')) {
            fields.append_text(line.mid(run_start, i - run_start));
            run_start = i + 1;
            escape_pending = true;
        } else if (c == delimiter || c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            fields.append_text(line.mid(run_start, i - run_start));
            fields.end_field();
            run_start = i + 1;
        }
    }
    fields.append_text(line.mid(run_start, length - run_start));
    fields.end_field();
}

bool split_ascii_csv_line(QLatin1String line, bool quoted, bool escapes, CsvRecord &fields, QChar delimiter)
{
#ifdef __SSE2__
    if (marks_for(delimiter)) {
        const int length = line.size();
        fields.make_room_for_line(length);
        const int bound_count = AsciiBlockSplitter(quoted, escapes, char(delimiter.unicode()))
                                    .split(line, fields.text.data(), fields.bounds.data());
        if (bound_count >= 0) {
            fields.hold_whole_line(length, bound_count);
            return true;
        }
    }
#else
    // Without block compares the line is decoded and split as text.
    Q_UNUSED(line)
    Q_UNUSED(quoted)
    Q_UNUSED(escapes)
    Q_UNUSED(delimiter)
#endif
    fields.clear();
    return false;
}

QStringList split_csv_line(QStringView line, bool quoted, bool escapes, QChar delimiter)
{
    CsvRecord fields;
    split_csv_line(line, quoted, escapes, fields, delimiter);
    return fields.to_list();
}
