#pragma once

#include <QString>
#include <QStringList>

// A log column's name read as words, the way tuners' loggers write the same quantity in many ways: split at
// letter case, punctuation and digits ("ManifoldAbsPressure", "STFT_B2"), abbreviations spelled out ("LTFT",
// "ECT", "KR"), a source prefix ("ECU:") and the unit group at the end left out. The bank ("Bank 1", "B2",
// "Left", "Bank A") and the trim kind ("Long Term", "ST", "BLM") are read apart from the words, so that they
// decide rather than count as words.
struct ColumnWords {
    enum class TrimKind { None, Long, Short, Both };

    // Sorted, each once; none of the words that say nothing about the quantity ("SAE", "ECU", "term").
    QStringList words;
    // 1 or 2; 0 where the name names no bank, -1 where it names both or a bank other than these two.
    int bank = 0;
    TrimKind kind = TrimKind::None;

    static ColumnWords read(const QString &name);
};
