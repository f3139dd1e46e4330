/*
 * Talks to the cloud save service with one request at a time and keeps this device's link in the
 * preferences. Each public operation checks the link state, builds a JSON body and passes it to
 * send, which records the operation in op_ and marks the view busy. The caller then has to call
 * poll until the transport has a result; finish reads it according to op_ and updates the view. A
 * restored save is parked in restored_ until takeRestored collects it.
 */
#include "economy/cloud/CloudSave.h"

#include <cstdlib>

#include <nlohmann/json.hpp>

#include <fmt/format.h>

namespace kelvora {
namespace {

constexpr const char* kSecretKey = "cloud.secret";
constexpr const char* kAccountKey = "cloud.account";
constexpr const char* kDeviceKey = "cloud.device";
// The version id this device last uploaded or restored, \"0\" right after linking; it goes out
// with each upload.
constexpr const char* kBaseKey = "cloud.base";

// A save of the service's cap, as a save code inside JSON, with room.
constexpr int32_t kDownloadBytes = 2 * 1024 * 1024;
constexpr int32_t kAnswerBytes = 256 * 1024;

// The id and the summary object are required: at() throws when they are absent, while the other
// fields fall back to defaults. A field of the wrong type throws as well, and finish turns either
// into BadAnswer.
CloudVersionInfo VersionOf(const nlohmann::json& v) {
    CloudVersionInfo out;
    out.id = v.at("id").get<int64_t>();
    out.device = v.value("device", "");
    out.uploadedAt = v.value("uploaded_at", int64_t{0});
    out.size = v.value("size", int64_t{0});
    out.restoredFrom = v.value("restored_from", int64_t{0});
    const auto& s = v.at("summary");
    out.summary.name = s.value("name", "");
    out.summary.level = s.value("level", int64_t{0});
    out.summary.rebirths = s.value("rebirths", int64_t{0});
    out.summary.samsara = s.value("samsara", int64_t{0});
    out.summary.tower = s.value("tower", 0);
    out.summary.floor = s.value("floor", 0);
    out.summary.difficulty = s.value("difficulty", 0);
    out.summary.highestStep = s.value("highest_step", int64_t{0});
    out.summary.savedAt = s.value("saved_at", "");
    out.summary.savedAtUtc = s.value("saved_at_utc", int64_t{0});
    out.summary.createdAt = s.value("created_at", "");
    return out;
}

}  // namespace

std::string CloudSummaryText(const SaveSummary& s) {
    return fmt::format("{}  等级{}  转生{}次  轮回{}次  难度{} 第{}塔第{}层  存档时间：{}", s.name,
                       s.level, s.rebirths, s.samsara, s.difficulty, s.tower, s.floor, s.savedAt);
}

CloudSaveClient::CloudSaveClient(HttpTransport& transport, Preferences& preferences,
                                 CloudEndpoint endpoint)
    : transport_(transport), preferences_(preferences), endpoint_(std::move(endpoint)) {
    // An address that doesn't begin with https, an empty one included, counts as not configured,
    // and startable then refuses each request.
    view_.configured = endpoint_.url.rfind("https://", 0) == 0;
    // The secret alone decides whether the device is linked; an empty string, as forget leaves
    // behind, reads the same as an absent key.
    view_.linked = !secret().empty();
    view_.account = preferences_.getString(kAccountKey).value_or("");
    view_.device = preferences_.getString(kDeviceKey).value_or("");
    view_.base = std::atoll(preferences_.getString(kBaseKey).value_or("0").c_str());
}

std::string CloudSaveClient::secret() const {
    return preferences_.getString(kSecretKey).value_or("");
}

bool CloudSaveClient::startable() {
    if (!view_.configured) {
        view_.outcome = CloudOutcome::Unreachable;
        view_.message = "这个版本没有配置云存档服务";
        return false;
    }
    // The transport can be busy while this client is not. The outcome is left alone here, since
    // the refusal says nothing about the request still running.
    if (view_.busy || transport_.busy()) {
        view_.message = "云存档正在处理上一个请求";
        return false;
    }
    return true;
}

bool CloudSaveClient::send(Op op, const std::string& endpoint, std::string body,
                           int32_t maxResponse) {
    if (!startable()) {
        return false;
    }
    std::string base = endpoint_.url;
    // Trailing slashes are dropped so that the path appended below brings the single one.
    while (!base.empty() && base.back() == '/') {
        base.pop_back();
    }
    HttpPost post;
    post.url = base + "/cloud/v1/" + endpoint;
    post.contentType = "application/json";
    post.body = std::move(body);
    post.caFile = endpoint_.caFile;
    post.maxResponseBytes = maxResponse;
    if (!transport_.start(post)) {
        view_.outcome = CloudOutcome::Unreachable;
        view_.message = "无法开始连接云存档服务";
        return false;
    }
    // Recorded once the transport has accepted the request; a failed start leaves the client idle
    // and poll has nothing to wait for.
    op_ = op;
    view_.busy = true;
    return true;
}

bool CloudSaveClient::linkThisDevice() {
    // Refused while linked, because a successful answer would overwrite the stored secret of the
    // present link.
    if (view_.linked) {
        view_.message = "这台设备已经关联了云存档";
        return false;
    }
    return send(Op::LinkNew, "link/new", "{}", kAnswerBytes);
}

bool CloudSaveClient::linkWithCode(const std::string& code) {
    if (view_.linked) {
        view_.message = "这台设备已经关联了云存档";
        return false;
    }
    return send(Op::LinkJoin, "link/join", nlohmann::json{{"code", code}}.dump(), kAnswerBytes);
}

bool CloudSaveClient::showLinkCode() {
    return view_.linked && send(Op::LinkCode, "link/code",
                                nlohmann::json{{"secret", secret()}}.dump(), kAnswerBytes);
}

bool CloudSaveClient::upload(std::span<const char> saveFile) {
    if (!view_.linked) {
        view_.message = "这台设备还没有关联云存档";
        return false;
    }
    // The save travels as text in its save code form, since raw file bytes would not fit a JSON
    // string.
    const nlohmann::json body = {
        {"secret", secret()}, {"base", view_.base}, {"save", EncodeSaveCode(saveFile)}};
    return send(Op::Upload, "upload", body.dump(), kAnswerBytes);
}

bool CloudSaveClient::list() {
    if (!view_.linked) {
        view_.message = "这台设备还没有关联云存档";
        return false;
    }
    // Uses the larger cap, as restore does: the answer grows with the number of stored versions.
    return send(Op::List, "list", nlohmann::json{{"secret", secret()}}.dump(), kDownloadBytes);
}

bool CloudSaveClient::restore(int64_t version) {
    if (!view_.linked) {
        view_.message = "这台设备还没有关联云存档";
        return false;
    }
    return send(Op::Restore, "restore",
                nlohmann::json{{"secret", secret()}, {"version", version}}.dump(), kDownloadBytes);
}

bool CloudSaveClient::unlink() {
    if (!view_.linked) {
        return false;
    }
    return send(Op::Unlink, "unlink", nlohmann::json{{"secret", secret()}}.dump(), kAnswerBytes);
}

std::optional<ImportedSave> CloudSaveClient::takeRestored() {
    std::optional<ImportedSave> out = std::move(restored_);
    // Moving from an optional leaves it engaged, so the reset is what makes a second call return
    // nothing.
    restored_.reset();
    return out;
}

void CloudSaveClient::poll() {
    if (!view_.busy) {
        return;
    }
    if (const auto result = transport_.poll()) {
        // Cleared before finish so the view shows an idle client along with the outcome. op_ is
        // cleared after it, because finish still needs to know which request was answered.
        view_.busy = false;
        finish(*result);
        op_ = Op::None;
    }
}

void CloudSaveClient::forget() {
    for (const char* key : {kSecretKey, kAccountKey, kDeviceKey, kBaseKey}) {
        // Keys are emptied, not removed; on the next start the constructor reads the empty base as
        // 0.
        preferences_.setString(key, "");
    }
    view_.linked = false;
    view_.account.clear();
    view_.device.clear();
    view_.base = 0;
    view_.versions.clear();
    view_.linkCode.clear();
}

// Sorts the result from the outside in: no answer at all (status 0), an HTTP refusal, a body that
// isn't a JSON object, and then the fields of the operation. The conflict is dropped first, so one
// from an earlier upload doesn't outlive the next answer.
void CloudSaveClient::finish(const HttpResult& result) {
    view_.conflict.reset();
    if (result.status == 0) {
        view_.outcome = CloudOutcome::Unreachable;
        view_.message = "无法连接云存档服务：" + result.error;
        return;
    }
    // With exceptions off, a malformed body becomes a discarded value that is_object rejects. A
    // refusal then falls back to the transport's error text, and a success becomes BadAnswer.
    const nlohmann::json body = nlohmann::json::parse(result.body, nullptr, false);
    if (!result.ok) {
        const std::string why =
            body.is_object() ? body.value("message", result.error) : result.error;
        if (result.status == 507) {
            view_.outcome = CloudOutcome::Quota;
            view_.message = "云存档空间已满，未上传：" + why;
        } else if (result.status == 401) {
            // Other operations keep the stored secret after a 401, so the device still counts as
            // linked here until an unlink clears it.
            view_.outcome = CloudOutcome::NotLinked;
            view_.message = "云存档服务不认识这台设备（可能已在别处解除关联）";
            if (op_ == Op::Unlink) {
                forget();  // nothing left to unlink on the service
            }
        } else if (result.status == 404 && op_ == Op::LinkJoin) {
            // A 404 is read as a bad code for link/join alone; elsewhere it takes the general
            // refusal with its status number.
            view_.outcome = CloudOutcome::Refused;
            view_.message = "关联码无效、已用过或已过期";
        } else {
            view_.outcome = CloudOutcome::Refused;
            view_.message = fmt::format("云存档服务拒绝了请求（{}）：{}", result.status, why);
        }
        return;
    }
    if (!body.is_object()) {
        view_.outcome = CloudOutcome::BadAnswer;
        view_.message = "云存档服务的回答无法读取";
        return;
    }
    try {
        switch (op_) {
            case Op::LinkNew:
            case Op::LinkJoin:
                preferences_.setString(kSecretKey, body.at("secret").get<std::string>());
                preferences_.setString(kAccountKey, body.at("account").get<std::string>());
                preferences_.setString(kDeviceKey, body.at("device").get<std::string>());
                // A fresh link starts without a known version, whatever base an earlier link had.
                preferences_.setString(kBaseKey, "0");
                view_.linked = true;
                view_.account = body.at("account").get<std::string>();
                view_.device = body.at("device").get<std::string>();
                view_.base = 0;
                view_.message = "这台设备已关联云存档";
                break;
            case Op::LinkCode:
                view_.linkCode = body.at("code").get<std::string>();
                view_.message = "在另一台设备上输入关联码 " + view_.linkCode + "（10分钟内有效）";
                break;
            case Op::Upload: {
                // Parsed before the base is touched, so an unreadable version leaves the old one.
                // If the base was 7 and the stored id is 12, the next upload sends 12.
                const CloudVersionInfo stored = VersionOf(body.at("version"));
                view_.base = stored.id;
                preferences_.setString(kBaseKey, std::to_string(stored.id));
                // A conflict is still a successful upload: the base has already moved to the
                // stored version, and both summaries are kept for display.
                if (body.contains("conflict")) {
                    view_.conflict = CloudConflict{VersionOf(body["conflict"].at("newest")),
                                                   VersionOf(body["conflict"].at("uploaded"))};
                    view_.message = "已上传；云端有另一台设备更靠前的存档，两份都保留在历史中";
                } else {
                    view_.message = "已上传到云存档";
                }
                break;
            }
            case Op::List:
                view_.versions.clear();
                for (const auto& v : body.at("versions")) {
                    view_.versions.push_back(VersionOf(v));
                }
                view_.usedBytes = body.value("used_bytes", int64_t{0});
                view_.quotaBytes = body.value("quota_bytes", int64_t{0});
                view_.message = fmt::format("云端共有{}个存档版本", view_.versions.size());
                break;
            case Op::Restore: {
                // Checked exactly as an import: a save that fails is never handed on.
                ImportedSave save = DecodeSaveCode(body.at("save").get<std::string>());
                // Save and version are both read before anything is changed, so a failure in
                // either leaves the base and restored_ as they were.
                const CloudVersionInfo v = VersionOf(body.at("version"));
                view_.base = v.id;
                preferences_.setString(kBaseKey, std::to_string(v.id));
                restored_ = std::move(save);
                view_.message = "云存档已取回，检查无误";
                break;
            }
            case Op::Unlink:
                // The link is dropped after the service has confirmed; if the request fails to get
                // through, the secret is still there for another try.
                forget();
                view_.message = "这台设备已解除云存档关联";
                break;
            case Op::None:
                break;
        }
        // Skipped when a case throws, so Done means that the whole answer was read.
        view_.outcome = CloudOutcome::Done;
    } catch (const SaveCodeError& e) {
        view_.outcome = CloudOutcome::BadAnswer;
        view_.message = std::string("云端存档无法导入：") + e.what();
    } catch (const nlohmann::json::exception&) {
        view_.outcome = CloudOutcome::BadAnswer;
        view_.message = "云存档服务的回答无法读取";
    }
}

}  // namespace kelvora
