/*
 * Passes jobs to one worker thread and their completions back to whichever thread polls. A job
 * moves from jobs_ to the worker and then, with any exception, to done_; mutex_ guards both queues
 * and the flags, but is released while work or a completion runs.
 */
#include "engine/TaskRunner.h"

namespace kelvora {

TaskRunner::TaskRunner() : worker_([this] { loop(); }) {}

// The worker exits only when jobs_ is empty, so queued work still runs before the join, while
// completions not yet polled are dropped.
TaskRunner::~TaskRunner() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

void TaskRunner::run(std::function<void()> work, Completion then) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back({std::move(work), std::move(then)});
    }
    wake_.notify_one();
}

void TaskRunner::pollCompleted() {
    // Called every frame and nearly always empty: an empty std::deque still
    // allocates, so none is made then.
    {
        std::lock_guard lock(mutex_);
        if (done_.empty()) {
            return;
        }
    }
    std::deque<Done> ready;
    {
        std::lock_guard lock(mutex_);
        // Swapped out so completions run unlocked and may call run(), which takes the same mutex.
        ready.swap(done_);
    }
    for (Done& d : ready) {
        if (d.then) {
            d.then(d.error);
        }
    }
}

void TaskRunner::waitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return jobs_.empty() && !running_; });
}

bool TaskRunner::idle() const {
    std::lock_guard lock(mutex_);
    return jobs_.empty() && !running_ && done_.empty();
}

void TaskRunner::loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
        if (jobs_.empty()) {
            return;  // stopping, nothing left to do
        }
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        // Set before unlocking, or waitIdle() would see an empty queue while the job is still
        // running.
        running_ = true;
        lock.unlock();
        std::exception_ptr error;
        try {
            job.work();
        } catch (...) {
            error = std::current_exception();
        }
        lock.lock();
        running_ = false;
        done_.push_back({std::move(job.then), error});
        if (jobs_.empty()) {
            idle_.notify_all();
        }
    }
}

}  // namespace kelvora
