#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/save/SaveCode.h"
#include "core/save/SaveSummary.h"
#include "economy/giftcode/HttpTransport.h"
#include "engine/Preferences.h"

namespace kelvora {

// One line for a panel or the console.
std::string CloudSummaryText(const SaveSummary& s);

struct CloudVersionInfo {
    int64_t id = 0;
    std::string device;
    int64_t uploadedAt = 0;  // unix seconds
    int64_t size = 0;
    int64_t restoredFrom = 0;
    SaveSummary summary;  // as the service read it
};

// Another device's newer progress beside what was just uploaded: both are
// in the history, the player chooses.
struct CloudConflict {
    CloudVersionInfo newest;
    CloudVersionInfo uploaded;
};

enum class CloudOutcome { None, Done, Unreachable, Refused, Quota, NotLinked, BadAnswer };

// Everything a panel shows; the client changes it only in poll().
struct CloudView {
    bool configured = false;
    bool linked = false;
    bool busy = false;
    std::string account;
    std::string device;
    int64_t base = 0;  // the version this device last synced
    CloudOutcome outcome = CloudOutcome::None;
    std::string message;                     // the last outcome in words
    std::string linkCode;                    // shown for a second device, while valid
    std::vector<CloudVersionInfo> versions;  // newest first, after a list
    int64_t usedBytes = 0;
    int64_t quotaBytes = 0;
    std::optional<CloudConflict> conflict;
};

struct CloudEndpoint {
    std::string url;  // https://host:port
    std::string caFile;
};

// The cloud-save client: one exchange at a time on the transport, started
// by a call and finished in poll() (once a frame), so nothing waits on the
// network. The device's secret lives in the host's preferences, never in
// the save. No call touches the local save: a restore hands back a checked
// save for the caller to import.
class CloudSaveClient {
  public:
    CloudSaveClient(HttpTransport& transport, Preferences& preferences, CloudEndpoint endpoint);

    // Each returns false (and says why in the view) when it cannot start.
    bool linkThisDevice();
    bool linkWithCode(const std::string& code);
    bool showLinkCode();
    bool upload(std::span<const char> saveFile);
    bool list();
    bool restore(int64_t version);
    bool unlink();

    void poll();
    const CloudView& view() const { return view_; }
    // The restored save, checked as an import is; taken once.
    std::optional<ImportedSave> takeRestored();

  private:
    enum class Op { None, LinkNew, LinkJoin, LinkCode, Upload, List, Restore, Unlink };
    bool send(Op op, const std::string& endpoint, std::string body, int32_t maxResponse);
    bool startable();
    void finish(const HttpResult& result);
    void forget();
    std::string secret() const;

    HttpTransport& transport_;
    Preferences& preferences_;
    CloudEndpoint endpoint_;
    CloudView view_;
    Op op_ = Op::None;
    std::optional<ImportedSave> restored_;
};

}  // namespace kelvora
