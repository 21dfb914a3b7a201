#pragma once

#include <functional>

// Runs work(0) .. work(parts - 1) at once: part 0 on this thread, every other part on a thread of its own. A part
// whose thread the system refuses runs on this thread after part 0. Returns when every part is done.
void run_thread_parts(int parts, const std::function<void(int part)> &work);
