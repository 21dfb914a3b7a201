#pragma once

#include <functional>

// Runs work(0) .. work(parts - 1) at once: part 0 on this thread, every other part on a thread of the
// application's thread pool. A part that no pool thread has started by the time part 0 is done runs on this
// thread, so a busy pool slows the work down but never holds it up. Returns when every part is done.
void run_thread_parts(int parts, const std::function<void(int part)> &work);
