#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVector>

#include <memory>
#include <new>
#include <utility>
#include <vector>

class CsvRecord;

// Splits one line at the delimiter (and at CR and LF). With `quoted`, double quotes group text that may contain
// the delimiter and are never copied; with `escapes`, a backslash makes the next character literal.
void split_csv_line(QStringView line, bool quoted, bool escapes, CsvRecord &fields,
                    QChar delimiter = QLatin1Char(','));
QStringList split_csv_line(QStringView line, bool quoted, bool escapes, QChar delimiter = QLatin1Char(','));
// The same split for a line of bytes still to be decoded, where that is quick: a line of ASCII bytes without
// a double quote (when quoted) or a backslash (when escapes), cut at a delimiter loggers use. False, and the
// line left to be decoded and split as text, otherwise.
bool split_ascii_csv_line(QLatin1String line, bool quoted, bool escapes, CsvRecord &fields, QChar delimiter);

// Leaves new elements uninitialised: the split of a line sizes a record's field bounds for the most fields the
// line could hold before it knows how many it does, and zeroing them first would cost as much as the split.
template <typename T>
struct UninitialisedAllocator : std::allocator<T> {
    template <typename U>
    struct rebind {
        using other = UninitialisedAllocator<U>;
    };
    using std::allocator<T>::allocator;
    template <typename U>
    void construct(U *place)
    {
        ::new (static_cast<void *>(place)) U;
    }
    template <typename U, typename... Arguments>
    void construct(U *place, Arguments &&...arguments)
    {
        std::allocator_traits<std::allocator<T>>::construct(*this, place, std::forward<Arguments>(arguments)...);
    }
};

// The fields of one split line, held in a single buffer so that reading a record allocates nothing once the
// buffer has grown: the record loop of a long log would otherwise spend its time creating small strings.
class CsvRecord final {
public:
    using FieldBounds = std::vector<int, UninitialisedAllocator<int>>;

    int size() const { return static_cast<int>(field_bounds.size() / 2); }
    bool isEmpty() const { return field_bounds.empty(); }
    QStringView field(int index) const
    {
        const int begin = field_bounds[2 * index];
        return QStringView(buffer.constData() + begin, field_bounds[2 * index + 1] - begin);
    }
    QStringList to_list() const;

    void clear();
    void append_text(QStringView text) { buffer.append(text.data(), text.size()); }
    void end_field();
    void append_field(QStringView text);
    void drop_last_field();

private:
    friend void split_csv_line(QStringView line, bool quoted, bool escapes, CsvRecord &fields, QChar delimiter);
    friend bool split_ascii_csv_line(QLatin1String line, bool quoted, bool escapes, CsvRecord &fields,
                                     QChar delimiter);

    // The buffer resized to `length` characters, to be written in place.
    QChar *text_of_length(int length);

    QString buffer;
    // Start and end in buffer of every field, in pairs: a line without quotes is kept whole, commas and all,
    // and its fields are the pieces between them.
    FieldBounds field_bounds;
    int open_field_start = 0;
};

