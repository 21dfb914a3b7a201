#pragma once

#include <QString>

#include <optional>

// Why something the user asked for was not done: the kind, for a caller that acts on what went wrong, and the
// message the user reads, complete as it stands.
struct Failure final {
    enum class Kind {
        LogAlreadyLoaded,
        LogNotLoaded,
        LogRefused,     // not there, not a file, not a log, or not shaped like the logs already loaded
        FileNotWritten,
        UnknownName,    // a parameter or column chosen by a name the logs do not have
        NotInTheLogs,   // a choice the logs cannot serve, as a load axis they hold no column for
    };

    Kind kind;
    QString message;
};

// What a step that gives nothing back ends in: nothing when it was done, else why not.
using Outcome = std::optional<Failure>;
