#pragma once

#include <QChar>
#include <QStringView>

// Reads outside text (log cells, filter values, clipboard and table cells, stored settings) as a number,
// the one way the whole program does it: C-locale rules ("." only, blanks around allowed, exponents allowed,
// digit grouping rejected). Text that is not a number, or whose value is not finite ("nan", "inf"), sets
// *ok to false and gives 0, so one odd cell can never spread a NaN through a table.
//
// A log written with decimal commas passes ',' as `decimal_point`: the same rules hold with ',' in the place
// of '.', and a '.' in such a text is a digit group mark, so the text is not a number.
double read_number(QStringView text, bool *ok = nullptr, QChar decimal_point = QLatin1Char('.'));
