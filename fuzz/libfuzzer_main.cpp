#include "targets/FuzzTargets.h"

#include <cstring>

// One libFuzzer binary per target; KORVANE_FUZZ_TARGET names the target it drives.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const FuzzFunction run = [] {
        for (const FuzzTarget &target : fuzz_targets()) {
            if (std::strcmp(target.name, KORVANE_FUZZ_TARGET) == 0)
                return target.run;
        }
        std::abort();
    }();
    run(data, size);
    return 0;
}
