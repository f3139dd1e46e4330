#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace kelvora {

// Runs work on one worker thread, in order, and hands each completion back to
// the main thread at its next poll. The main thread never waits on it except
// in waitIdle() (shutdown and tests).
class TaskRunner {
  public:
    using Completion = std::function<void(std::exception_ptr)>;

    TaskRunner();
    ~TaskRunner();
    TaskRunner(const TaskRunner&) = delete;
    TaskRunner& operator=(const TaskRunner&) = delete;

    void run(std::function<void()> work, Completion then);
    // Main thread: runs the completions of finished work.
    void pollCompleted();
    // Blocks until every queued piece of work has finished (not its completion).
    void waitIdle();
    bool idle() const;

  private:
    void loop();

    struct Job {
        std::function<void()> work;
        Completion then;
    };
    struct Done {
        Completion then;
        std::exception_ptr error;
    };
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> jobs_;
    std::deque<Done> done_;
    bool running_ = false;
    bool stop_ = false;
    std::thread worker_;
};

}  // namespace kelvora
