/*
 * Ties each target's name to its function; the libFuzzer entry point searches this list by name
 * and aborts when none matches.
 */
#include "FuzzTargets.h"

// No header declares these, so a parameter list that differs from the definition fails only at
// link time.
void fuzz_split_csv_line(const std::uint8_t *data, std::size_t size);
void fuzz_log_file(const std::uint8_t *data, std::size_t size);
void fuzz_read_number(const std::uint8_t *data, std::size_t size);
void fuzz_clipboard_rewrite(const std::uint8_t *data, std::size_t size);
void fuzz_axis_text(const std::uint8_t *data, std::size_t size);
void fuzz_settings_file(const std::uint8_t *data, std::size_t size);
void fuzz_pasted_table(const std::uint8_t *data, std::size_t size);

const std::vector<FuzzTarget> &fuzz_targets()
{
    static const std::vector<FuzzTarget> targets = {
        {"split_csv_line", fuzz_split_csv_line},
        {"log_file", fuzz_log_file},
        {"read_number", fuzz_read_number},
        {"clipboard_rewrite", fuzz_clipboard_rewrite},
        {"axis_text", fuzz_axis_text},
        {"settings_file", fuzz_settings_file},
        {"pasted_table", fuzz_pasted_table},
    };
    return targets;
}
