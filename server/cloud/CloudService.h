#pragma once

#include <string>
#include <string_view>

#include "Log.h"
#include "Redeem.h"
#include "Throttle.h"
#include "cloud/CloudStore.h"

namespace kelvora::server {

class HttpServer;

inline constexpr const char* kCloudPrefix = "/cloud/v1/";

struct CloudOptions {
    CloudLimits limits;
    size_t maxSaveBytes = size_t{1} << 20;
    int64_t linkCodeSeconds = 600;
    ThrottleOptions throttle;  // refused secrets and link codes, per address
};

// The stored form of a device's secret (SHA-256, hex): the secret itself
// is never kept.
std::string HashSecret(std::string_view secret);

// The largest request body a save of `maxSaveBytes` comes in (as a save code
// inside JSON).
size_t CloudMaxBody(const CloudOptions& options);

// Cloud saves: passwordless accounts of linked devices, versions of the
// save file, the history and its restore. Every answer is a Reply; nothing
// is stored unless the answer says so. Secrets are never logged.
class CloudService {
  public:
    CloudService(CloudStore& store, Log& log, Clock clock = SystemSeconds,
                 CloudOptions options = {});

    // `endpoint` is the path after kCloudPrefix.
    Reply handle(std::string_view endpoint, std::string_view body, const std::string& address);

  private:
    Reply linkNew();
    Reply linkJoin(const nlohmann::json& body, const std::string& address, int64_t now);
    Reply linkCode(const CloudDevice& device, int64_t now);
    Reply upload(const CloudDevice& device, const nlohmann::json& body, int64_t now);
    Reply list(const CloudDevice& device);
    Reply download(const CloudDevice& device, const nlohmann::json& body, bool restore,
                   int64_t now);
    Reply deleteAccount(const CloudDevice& device, const nlohmann::json& body);

    CloudStore& store_;
    Log& log_;
    Clock clock_;
    CloudOptions options_;
    Throttle throttle_;
};

void AddCloudEndpoints(HttpServer& server, CloudService& service, const CloudOptions& options);

}  // namespace kelvora::server
