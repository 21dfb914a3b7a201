#pragma once

#include "core/mapping/ColumnWords.h"
#include "core/mapping/ParameterId.h"

#include <QHash>
#include <QString>
#include <QVarLengthArray>
#include <QVector>

#include <array>
#include <vector>

// How well a column's name names a parameter: the words of the parameter's best-fitting name, and the words
// of the column's name beyond them.
struct NameMatch {
    int named = 0; // 0 where no name of the parameter fits
    int other = 0;

    bool found() const { return named > 0; }
    // More words beyond the parameter's name than in it, or a single word among others ("Coolant Level").
    bool weak() const { return other > named || (named == 1 && other > 0); }
    // A larger share of the column's words names the parameter.
    bool better_than(const NameMatch &match) const { return named * (match.named + match.other) > match.named * (named + other); }
    bool as_good_as(const NameMatch &match) const { return named * (match.named + match.other) == match.named * (named + other); }
};

// The names of every parameter, read as words: the dictionary's and the loggers' names (resources beside the
// dictionary), with the words that make a column another quantity whatever else it says.
class ParameterNames final {
public:
    // A column name's words as numbers of the words the names know, for quick comparing.
    struct KnownWords {
        QVarLengthArray<int, 12> known; // sorted; a name has few words, kept without a heap block
        int unknown = 0;    // words no name knows
        int bank = 0;
        ColumnWords::TrimKind kind = ColumnWords::TrimKind::None;
    };

    static const ParameterNames &table();

    KnownWords known_words(const ColumnWords &column) const;
    // By parameter number; a fixed array, since a wide header asks for one per column.
    using Matches = std::array<NameMatch, last_detectable_parameter + 1>;

    // How well the column's name names each parameter, by parameter number. A trim's bank and kind must be the
    // parameter's (a name without a bank is bank 1); a forbidden word in the column's name rules the parameter
    // out.
    Matches matches(const KnownWords &column) const;

private:
    ParameterNames();
    int number_of(const QString &word);

    QHash<QString, int> vocabulary;
    // By parameter number.
    QVector<QVector<KnownWords>> names;
    // By word number: the parameter numbers and names (their place in `names`) whose first word it is, so that
    // a column is compared only with the names that can fit it.
    QVector<QVector<QPair<int, int>>> names_by_first_word;
    QVector<std::vector<bool>> forbidden; // by word number
};
