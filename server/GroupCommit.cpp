/*
 * Gathers redemptions from many calling threads into groups that a single worker thread hands to
 * run_. A caller queues a Pending that lives on its own stack, then sleeps until it is marked
 * done. The worker wakes the first caller of a group, which wakes the others before it returns its
 * own result or rethrows its error.
 */
#include "GroupCommit.h"

#include <algorithm>

namespace kelvora::server {
namespace {

// Under the waiter's mutex: it cannot return, and take its Pending with it,
// before this has let go.
void Wake(GroupCommit::Pending& p) {
    std::lock_guard lock(p.mutex);
    p.done = true;
    p.woken.notify_one();
}

}  // namespace

// The thread is the last member declared, so everything loop() uses is built before it starts.
GroupCommit::GroupCommit(Run run, size_t maxGroup)
    : run_(std::move(run)), maxGroup_(maxGroup), thread_([this] { loop(); }) {}

GroupCommit::~GroupCommit() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    queued_.notify_one();
    thread_.join();
}

RedeemResult GroupCommit::redeem(const Redemption& request) {
    Pending me;
    me.request = &request;
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(&me);
    }
    queued_.notify_one();
    std::unique_lock mine(me.mutex);
    me.woken.wait(mine, [&me] { return me.done; });
    mine.unlock();
    for (Pending* p : me.others) {
        Wake(*p);
    }
    if (me.error) {
        std::rethrow_exception(me.error);
    }
    return std::move(me.result);
}

void GroupCommit::loop() {
    std::vector<Pending*> group;
    std::unique_lock lock(mutex_);
    while (true) {
        queued_.wait(lock, [this] { return !queue_.empty() || stopping_; });
        // Stopping ends the loop only once the queue is empty, so requests already queued are
        // still answered.
        if (queue_.empty()) {
            return;
        }
        const size_t n = std::min(queue_.size(), maxGroup_);
        group.assign(queue_.begin(), queue_.begin() + static_cast<long>(n));
        queue_.erase(queue_.begin(), queue_.begin() + static_cast<long>(n));
        lock.unlock();
        run_(group);
        // One wake-up here and the rest from the first: the next group
        // starts without waiting on a wake-up per redemption.
        Pending* first = group.front();
        first->others.assign(group.begin() + 1, group.end());
        // Once woken, the first caller may return and destroy its Pending, so others must be
        // filled beforehand and nothing in the group touched afterwards.
        Wake(*first);
        lock.lock();
    }
}

// The order decides the answer: a code both revoked and expired reports Revoked.
RedeemOutcome FirstCheck(const CodeInGroup& code, int64_t at) {
    if (!code.known) {
        return RedeemOutcome::UnknownCode;
    }
    if (code.revoked) {
        return RedeemOutcome::Revoked;
    }
    if (at >= code.expiresAt) {
        return RedeemOutcome::Expired;
    }
    return RedeemOutcome::Granted;
}

void CountInsert(CodeInGroup& code, bool inserted, RedeemResult& result) {
    if (!inserted) {
        result.outcome = RedeemOutcome::AlreadyRedeemed;
        return;
    }
    ++code.used;
    ++code.added;
    result.outcome = RedeemOutcome::Granted;
    result.activityId = code.activityId;
}

}  // namespace kelvora::server
