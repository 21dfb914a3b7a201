#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

// A property that must hold for every input. Failing it aborts, which libFuzzer reports as a crash and the
// replay test as a failed test.
#define FUZZ_CHECK(condition)                                                                    \
    do {                                                                                         \
        if (!(condition)) {                                                                      \
            std::fprintf(stderr, "%s:%d: property failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                        \
        }                                                                                        \
    } while (false)

using FuzzFunction = void (*)(const std::uint8_t *data, std::size_t size);

struct FuzzTarget {
    const char *name; // also the folder name of its seed corpus and regression inputs
    FuzzFunction run;
};

// Every parser of outside text, each with the properties it must keep.
const std::vector<FuzzTarget> &fuzz_targets();
