#pragma once

// How logs are read and which of the rules added since the first version apply. Decided once, by korvane-cli
// from --classic and by the window as the default, and handed down by the session to what it makes. Each
// question names one thing the classic reading does as the first version did, so a place that reads a log
// asks what it needs to know rather than which reading it is in.
class ReadingPolicy final {
public:
    // The default: the common loggers' shapes and names, units converted, the newer rules on.
    ReadingPolicy() = default;
    // The first version's reading, output for output: the classic header rule, the dictionary's exact names,
    // nothing converted and none of the newer rules.
    static ReadingPolicy classic()
    {
        ReadingPolicy policy;
        policy.first_version = true;
        return policy;
    }

    // What is read.
    // The header and the records where the common loggers write them (title blocks, units rows, semicolons
    // and decimal commas, long exports); else by the classic header rule alone.
    bool detects_log_shapes() const { return !first_version; }
    // Columns found by their words, close names and values, with their units converted, the time column and
    // what the recognition has to say; else by the dictionary's exact names alone.
    bool recognises_columns() const { return !first_version; }
    // A column chosen by hand is remembered for logs with the same header.
    bool remembers_choices() const { return !first_version; }
    // Filters that judge TRUE and FALSE read a column's states as the log writes them (loop-state words,
    // status codes); else by the dictionary's truth words alone.
    bool reads_state_words() const { return !first_version; }
    // The trims' format is told by the log (their values, OBD-II names) and trims that do not fit the format
    // in use are reported; a percent short-term trim is not reduced as integrator counts are.
    bool reads_trim_format() const { return !first_version; }
    // The corrections may come from a wideband (the measured and target mixture, an EGO correction), as asked
    // or as the log decides; else from the fuel trims alone.
    bool reads_wideband() const { return !first_version; }
    // An engine load or the air per revolution may stand for MAP as the table's load axis.
    bool offers_load_axes() const { return !first_version; }

    // Which rules apply.
    bool applies_steady_state_rule() const { return !first_version; }
    // The knock counter is read as the engine computer keeps it (a wrap is a rise, a glitch no knock, no knock
    // while cranking); else every rise is a knock.
    bool counts_knocks() const { return !first_version; }
    // The automatic filters follow the columns as chosen and the correction source; else they are the ones set
    // as the log loaded.
    bool automatic_filters_follow_choices() const { return !first_version; }

    // What is written.
    // The outputs carry what was added since the first version: the rule behind each knock point, each cell's
    // spread and confidence, an unmapped parameter's closest column, the rejections of each filter.
    bool writes_added_details() const { return !first_version; }
    // A table given to rewrite is answered in its own form (its axes and decimals, a byte-order mark) and
    // keeps its cells of low confidence unless asked; else as the first version answered, three decimals and
    // every cell changed.
    bool rewrites_tables_in_their_form() const { return !first_version; }

private:
    bool first_version = false;
};
