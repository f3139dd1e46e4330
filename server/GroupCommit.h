#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Store.h"

namespace kelvora::server {

// Group commit for a store's redemptions: a thread of its own takes every
// redemption waiting, up to a cap, and hands them to the store to carry out
// in one transaction; each caller is answered only after that commit. A
// group starts the moment the last one committed, so a redemption never
// waits for more than the group before its own.
class GroupCommit {
  public:
    struct Pending {
        const Redemption* request = nullptr;
        RedeemResult result;
        std::exception_ptr error;      // thrown to the caller instead of the result
        std::vector<Pending*> others;  // the first of a group wakes the rest
        std::mutex mutex;              // guards done
        std::condition_variable woken;
        bool done = false;
    };
    // Sets each one's result or error; must not throw.
    using Run = std::function<void(const std::vector<Pending*>&)>;

    GroupCommit(Run run, size_t maxGroup);
    ~GroupCommit();
    GroupCommit(const GroupCommit&) = delete;
    GroupCommit& operator=(const GroupCommit&) = delete;

    RedeemResult redeem(const Redemption& request);

  private:
    void loop();

    Run run_;
    size_t maxGroup_;
    std::mutex mutex_;  // guards the two below
    std::deque<Pending*> queue_;
    bool stopping_ = false;
    std::condition_variable queued_;
    std::thread thread_;
};

// A code as a group found it, and what the group has used of it.
struct CodeInGroup {
    bool known = false;
    bool revoked = false;
    int64_t expiresAt = 0;
    int64_t uses = 0;
    int64_t used = 0;
    int64_t added = 0;
    std::string activityId;
};

// The refusal a redemption at `at` meets before its character is looked at
// (unknown, revoked, expired), or Granted when it may go on.
RedeemOutcome FirstCheck(const CodeInGroup& code, int64_t at);

// After the insert of a redemption that passed the checks with a use left:
// granted and counted, or already redeemed when the UNIQUE constraint let
// no row in.
void CountInsert(CodeInGroup& code, bool inserted, RedeemResult& result);

}  // namespace kelvora::server
