/*
 * Spreads numbered parts over helper threads and the caller, then joins them.
 */
#include "core/analysis/ThreadParts.h"

#include <system_error>
#include <thread>
#include <vector>

void run_thread_parts(int parts, const std::function<void(int part)> &work)
{
    std::vector<std::thread> helpers;
    int part = 1;
    try {
        for (; part < parts; ++part)
            helpers.emplace_back(work, part);
    } catch (const std::system_error &) {
    }
    work(0);
    // part still holds the first index without a thread, so no part is skipped or run twice.
    for (; part < parts; ++part)
        work(part);
    for (std::thread &helper : helpers)
        helper.join();
}
