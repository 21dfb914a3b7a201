#include "core/analysis/reading/ThreadParts.h"

#include <QRunnable>
#include <QSemaphore>
#include <QThreadPool>

#include <memory>
#include <vector>

namespace {

// Qt's pool and semaphore wait on futexes of their own, which ThreadSanitizer does not see: without being told,
// it takes every hand-over of a part (its inputs before it starts, its results after it is done) for a race.
// Under the sanitizer the hand-overs are named to it; elsewhere these do nothing.
#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_acquire(void *address);
extern "C" void __tsan_release(void *address);
void handed_over(void *address) { __tsan_release(address); }
void taken_over(void *address) { __tsan_acquire(address); }
#else
void handed_over(void *) {}
void taken_over(void *) {}
#endif

// One part of the work, run by the pool or taken back by the thread that handed it out.
class Part final : public QRunnable {
public:
    Part(const std::function<void(int)> &work, int part, QSemaphore &done) : work(work), part(part), done(done)
    {
        setAutoDelete(false);
    }

    void run() override
    {
        taken_over(this);
        work(part);
        handed_over(&done);
        done.release();
    }

private:
    const std::function<void(int)> &work;
    const int part;
    QSemaphore &done;
};

} // namespace

void run_thread_parts(int parts, const std::function<void(int part)> &work)
{
    QThreadPool *const pool = QThreadPool::globalInstance();
    QSemaphore done;
    std::vector<std::unique_ptr<Part>> helpers;
    for (int part = 1; part < parts; ++part) {
        helpers.push_back(std::make_unique<Part>(work, part, done));
        handed_over(helpers.back().get());
        pool->start(helpers.back().get());
    }
    work(0);
    for (const std::unique_ptr<Part> &helper : helpers) {
        if (pool->tryTake(helper.get()))
            helper->run();
    }
    done.acquire(int(helpers.size()));
    taken_over(&done);
}
