#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "Log.h"
#include "Store.h"
#include "Throttle.h"

namespace kelvora::server {

// Unix seconds; tests script it.
using Clock = std::function<int64_t()>;
int64_t SystemSeconds();

struct Reply {
    int status = 200;
    nlohmann::json body = nlohmann::json::object();
    int64_t retryAfter = 0;  // seconds, for 429
};

// A refusal: its status and the body's "error" (a fixed word) and "message".
Reply Refuse(int status, const char* error, const std::string& message);

struct RedeemOptions {
    int64_t timestampWindowSeconds = 600;
    ThrottleOptions throttle;
};

// The gift-code redemption the game sends: checks the client, the sign and
// the clock, then asks the store. Nothing is stored unless the code is paid.
class RedeemService {
  public:
    RedeemService(Store& store, Log& log, Clock clock = SystemSeconds, RedeemOptions options = {});

    Reply redeem(std::string_view body, const std::string& address);

  private:
    Reply refuseAndCount(Reply reply, const std::string& address, const std::string& character,
                         const std::string& code = {});

    Store& store_;
    Log& log_;
    Clock clock_;
    RedeemOptions options_;
    Throttle throttle_;
};

}  // namespace kelvora::server
