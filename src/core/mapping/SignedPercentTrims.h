#pragma once

struct ColumnRecognition;

// Whether the recognised trims are the OBD-II fuel trims, which are logged in signed percent: every trim
// column (BLM and INT, either bank) was found among the loggers' names, where only those trims are listed,
// and BLM Bank A is one of them.
bool trims_are_signed_percent(const ColumnRecognition &recognition);
