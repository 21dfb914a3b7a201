#include "core/analysis/reading/ThreadParts.h"

#include <QRunnable>
#include <QSemaphore>
#include <QThreadPool>

#include <memory>
#include <vector>

namespace {

// One part of the work, run by the pool or taken back by the thread that handed it out.
class Part final : public QRunnable {
public:
    Part(const std::function<void(int)> &work, int part, QSemaphore &done) : work(work), part(part), done(done)
    {
        setAutoDelete(false);
    }

    void run() override
    {
        work(part);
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
        pool->start(helpers.back().get());
    }
    work(0);
    for (const std::unique_ptr<Part> &helper : helpers) {
        if (pool->tryTake(helper.get()))
            helper->run();
    }
    done.acquire(int(helpers.size()));
}
