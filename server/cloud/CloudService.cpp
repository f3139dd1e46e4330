/*
 * Answers the cloud-save requests: creating and linking devices, uploading, listing, restoring and
 * deleting. AddCloudEndpoints routes each path to CloudService::handle, which checks the address's
 * throttle, parses the body, and finds the device by the hash of its secret before it calls the
 * method for the endpoint. Only link/new and link/join run without a secret, as they are what
 * hands one out. The methods keep no state of their own beyond the throttle; accounts, codes and
 * versions live in the CloudStore, which receives secrets and link codes only as SHA-256 hex.
 */
#include "cloud/CloudService.h"

#include <httplib.h>
#include <openssl/evp.h>

#include <array>

#include <fmt/format.h>

#include "Codes.h"
#include "HttpServer.h"
#include "core/save/SaveCode.h"

namespace kelvora::server {
namespace {

constexpr size_t kSecretBytes = 32;    // 256 bits
// linkCode cuts codes to this length and NormaliseLinkCode refuses other lengths, so both sides
// follow this one constant.
constexpr size_t kLinkCodeLength = 8;  // 40 bits, for 10 minutes and behind the throttle

// High half of the byte first, in lower case: 0xA7 gives "a7". Stored hashes are compared as text,
// so changing the case would orphan each one already saved.
std::string Hex(const unsigned char* bytes, size_t n) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(n * 2);
    for (size_t i = 0; i < n; ++i) {
        out.push_back(kDigits[bytes[i] >> 4]);
        out.push_back(kDigits[bytes[i] & 15]);
    }
    return out;
}

std::string Sha256Hex(std::string_view text) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int n = 0;
    EVP_Digest(text.data(), text.size(), digest.data(), &n, EVP_sha256(), nullptr);
    return Hex(digest.data(), n);
}

// Checks the shape only: 64 lower-case hex digits. It lets handle turn away other strings without
// asking the store; upper-case digits are refused, not folded.
bool IsSecret(const std::string& s) {
    return s.size() == kSecretBytes * 2 &&
           s.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// A link code as typed: '-' and spaces dropped, upper case, the alphabet only.
std::optional<std::string> NormaliseLinkCode(const std::string& typed) {
    std::string code;
    for (const char c : typed) {
        if (c == '-' || c == ' ') {
            continue;
        }
        const char up = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
        if (kCodeAlphabet.find(up) == std::string_view::npos) {
            return std::nullopt;
        }
        code.push_back(up);
    }
    if (code.size() != kLinkCodeLength) {
        return std::nullopt;
    }
    return code;
}

// The save code's bytes: the game's own prefix, then strict base64.
std::optional<std::string> SaveCodeBytes(const std::string& code) {
    if (!code.starts_with(kSaveCodePrefix)) {
        return std::nullopt;
    }
    const std::string_view body = std::string_view(code).substr(kSaveCodePrefix.size());
    if (body.empty() || body.size() % 4 != 0) {
        return std::nullopt;
    }
    for (size_t i = 0; i < body.size(); ++i) {
        const char c = body[i];
        const bool symbol = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                            (c >= '0' && c <= '9') || c == '+' || c == '/';
        // '=' may stand only in the last two places: in a body of 8 that is index 6 or 7.
        if (!symbol && !(c == '=' && i + 2 >= body.size())) {
            return std::nullopt;
        }
    }
    // Refuses an ending such as "=A", which the loop above lets through. The body has at least
    // four characters here, so size() - 2 is in range.
    if (body[body.size() - 2] == '=' && body.back() != '=') {
        return std::nullopt;
    }
    std::string out(body.size() / 4 * 3, '\0');
    const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(body.data()),
                                  static_cast<int>(body.size()));
    if (n < 0) {
        return std::nullopt;
    }
    // EVP_DecodeBlock counts padding as zero bytes. "QQ==" returns 3 with two '=' at the end, so
    // the result is cut to 1 byte, "A"; without the cut the save would gain trailing zeros.
    size_t padding = 0;
    for (size_t i = body.size(); i > 0 && body[i - 1] == '='; --i) {
        ++padding;
    }
    out.resize(static_cast<size_t>(n) - padding);
    return out;
}

// Describes a version without its bytes. A base or restored_from of 0 is sent as 0, meaning none.
nlohmann::json VersionJson(const CloudVersion& v) {
    return {{"id", v.id},
            {"device", v.deviceId},
            {"base", v.base},
            {"uploaded_at", v.uploadedAt},
            {"size", v.size},
            {"restored_from", v.restoredFrom},
            {"summary", SummaryJson(v.summary)}};
}

// A whole-number member above zero; none otherwise (a string, a path, …).
std::optional<int64_t> PositiveId(const nlohmann::json& body, const char* name) {
    const auto it = body.find(name);
    if (it == body.end() || !it->is_number_integer()) {
        return std::nullopt;
    }
    // An unsigned number too large for int64_t, such as 9223372036854775808, turns negative here
    // and is refused with the zeros. 1.0 never gets this far, as it parses as a float.
    const auto v = it->get<int64_t>();
    return v > 0 ? std::optional(v) : std::nullopt;
}

std::optional<std::string> StringMember(const nlohmann::json& body, const char* name) {
    const auto it = body.find(name);
    if (it == body.end() || !it->is_string()) {
        return std::nullopt;
    }
    return it->get<std::string>();
}

Reply Malformed(const std::string& what) {
    return Refuse(400, "malformed", what);
}

// One answer for a secret that is wrong, of a removed device or of no
// account at all: which one it was is not told.
Reply NotLinked() {
    return Refuse(401, "not_linked", "this device is not linked to a cloud account");
}

}  // namespace

std::string HashSecret(std::string_view secret) {
    return Sha256Hex(secret);
}

size_t CloudMaxBody(const CloudOptions& options) {
    // Base64 turns each started group of 3 bytes into 4 characters. The default 1,048,576 bytes
    // make 349,526 groups, so 1,398,104 characters; the prefix and 4096 bytes for the rest of the
    // JSON come on top.
    return (options.maxSaveBytes + 2) / 3 * 4 + kSaveCodePrefix.size() + 4096;
}

CloudService::CloudService(CloudStore& store, Log& log, Clock clock, CloudOptions options)
    : store_(store),
      log_(log),
      clock_(std::move(clock)),
      options_(options),
      throttle_(options.throttle) {}

Reply CloudService::handle(std::string_view endpoint, std::string_view text,
                           const std::string& address) {
    const int64_t now = clock_();
    const std::string addressKey = "cloud:" + address;
    // Asked before parsing, so a throttled address costs next to nothing. The prefix in the key
    // keeps these counts apart from other uses of the plain address.
    if (const int64_t wait = throttle_.retryAfter(addressKey, now); wait > 0) {
        Reply r = Refuse(429, "throttled", "too many refused attempts; try again later");
        r.retryAfter = wait;
        return r;
    }
    // With exceptions off, bad JSON gives a discarded value, which is not an object, so the check
    // below catches it too. Malformed bodies are not counted by the throttle.
    const nlohmann::json body = nlohmann::json::parse(text, nullptr, false);
    if (!body.is_object()) {
        return Malformed("the body is not a JSON object");
    }
    if (endpoint == "link/new") {
        return linkNew();
    }
    if (endpoint == "link/join") {
        Reply r = linkJoin(body, address, now);
        // linkJoin answers 404 for each code it refuses, badly shaped ones included. This status
        // is what counts the attempt, so a refusal with another status there would go unthrottled.
        if (r.status == 404) {
            throttle_.fail(addressKey, now);
        }
        return r;
    }
    const auto secret = StringMember(body, "secret");
    std::optional<CloudDevice> device;
    if (secret && IsSecret(*secret)) {
        device = store_.device(Sha256Hex(*secret));
    }
    // A missing, misshapen or unknown secret ends here alike and counts as a failed attempt. The
    // endpoint name is looked at only afterwards, so an unknown endpoint gives 404 only to a
    // linked device.
    if (!device) {
        throttle_.fail(addressKey, now);
        return NotLinked();
    }
    if (endpoint == "link/code") {
        return linkCode(*device, now);
    }
    if (endpoint == "upload") {
        return upload(*device, body, now);
    }
    if (endpoint == "list") {
        return list(*device);
    }
    if (endpoint == "download" || endpoint == "restore") {
        return download(*device, body, endpoint == "restore", now);
    }
    if (endpoint == "unlink") {
        // The id comes from the device the secret found, not from the body, so a device can unlink
        // only itself.
        store_.removeDevice(device->deviceId);
        log_.info("cloud_unlinked", {{"account", device->accountId}, {"device", device->deviceId}});
        return {200, {{"unlinked", true}}, 0};
    }
    if (endpoint == "account/delete") {
        return deleteAccount(*device, body);
    }
    return Refuse(404, "no_such_endpoint", "no such cloud endpoint");
}

Reply CloudService::linkNew() {
    const std::string account = RandomHex(8);
    const std::string device = RandomHex(8);
    // The answer below is the one time this secret leaves the server; the store gets its hash, so
    // a lost secret cannot be read back.
    const std::string secret = RandomHex(kSecretBytes);
    store_.createAccount(account, device, Sha256Hex(secret), clock_());
    log_.info("cloud_account_created", {{"account", account}, {"device", device}});
    return {200, {{"account", account}, {"device", device}, {"secret", secret}}, 0};
}

Reply CloudService::linkJoin(const nlohmann::json& body, const std::string& address, int64_t now) {
    const auto typed = StringMember(body, "code");
    const auto code = typed ? NormaliseLinkCode(*typed) : std::nullopt;
    if (!code) {
        return Refuse(404, "bad_link_code", "the link code is unknown, used or expired");
    }
    // Drawn before the code is known to be good, because useLinkCode spends the code and adds the
    // device in one transaction. On a refusal both are simply dropped.
    const std::string device = RandomHex(8);
    const std::string secret = RandomHex(kSecretBytes);
    const auto account = store_.useLinkCode(Sha256Hex(*code), device, Sha256Hex(secret), now);
    if (!account) {
        log_.info("cloud_link_refused", {{"address", address}});
        return Refuse(404, "bad_link_code", "the link code is unknown, used or expired");
    }
    log_.info("cloud_device_linked", {{"account", *account}, {"device", device}});
    return {200, {{"account", *account}, {"device", device}, {"secret", secret}}, 0};
}

Reply CloudService::linkCode(const CloudDevice& device, int64_t now) {
    const std::string code = DrawCode().substr(0, kLinkCodeLength);
    const int64_t expires = now + options_.linkCodeSeconds;
    // The bare code is hashed, not the form ShowCode returns for display; NormaliseLinkCode strips
    // dashes and spaces again on joining. With the default 600 seconds, a code made at 1000
    // expires at 1600.
    store_.addLinkCode(device.accountId, Sha256Hex(code), now, expires);
    return {200, {{"code", ShowCode(code)}, {"expires_at", expires}}, 0};
}

// Checks run from cheap to dear: members, text length, decoding, summary, then the quota inside
// the store. Nothing is written before the last one.
Reply CloudService::upload(const CloudDevice& device, const nlohmann::json& body, int64_t now) {
    const auto code = StringMember(body, "save");
    const auto base = body.find("base");
    if (!code || base == body.end() || !base->is_number_integer() || base->get<int64_t>() < 0) {
        return Malformed("an upload takes \"save\" (a save code) and \"base\" (0 or a version)");
    }
    const size_t longest = kSaveCodePrefix.size() + (options_.maxSaveBytes + 2) / 3 * 4;
    const auto bytes = code->size() > longest ? std::nullopt : SaveCodeBytes(*code);
    // Both sizes are needed. Base64 works in groups of 3, so the longest text allowed for
    // 1,048,576 bytes can hold 1,048,578. The text length is tested again because bytes is empty
    // in that case too and would otherwise be reported as damaged.
    if (code->size() > longest || (bytes && bytes->size() > options_.maxSaveBytes)) {
        return Refuse(413, "too_large",
                      fmt::format("a cloud save holds at most {} bytes", options_.maxSaveBytes));
    }
    if (!bytes) {
        return Refuse(422, "damaged_save", "the save code is not one the game wrote");
    }
    NewVersion version;
    // The summary is made by reading the save, so one that cannot be read is refused here and
    // never enters the history. The exception's own code becomes the error name.
    try {
        version.summary = SummariseSave(std::span(bytes->data(), bytes->size()));
    } catch (const UnloadableSave& e) {
        return Refuse(422, e.error().c_str(), e.what());
    }
    version.base = base->get<int64_t>();
    version.bytes = *bytes;
    const UploadOutcome out = store_.upload(device, version, now, options_.limits);
    if (!out.stored) {
        return Refuse(507, "over_quota",
                      fmt::format("the account's {} bytes of cloud space are full",
                                  options_.limits.quotaBytes));
    }
    log_.info("cloud_uploaded", {{"account", device.accountId},
                                 {"version", out.version.id},
                                 {"conflict", out.fartherNewest.has_value()}});
    nlohmann::json answer = {{"version", VersionJson(out.version)}};
    // A conflict is still a 200, as the upload is already stored. If a device uploads on base 4
    // while version 6 is newest and farther along, the answer names 6 as newest and the new one as
    // uploaded, for the client to settle.
    if (out.fartherNewest) {
        answer["conflict"] = {{"newest", VersionJson(*out.fartherNewest)},
                              {"uploaded", VersionJson(out.version)}};
    }
    return {200, std::move(answer), 0};
}

Reply CloudService::list(const CloudDevice& device) {
    nlohmann::json versions = nlohmann::json::array();
    for (const CloudVersion& v : store_.versions(device.accountId)) {
        versions.push_back(VersionJson(v));
    }
    return {200,
            {{"account", device.accountId},
             {"device", device.deviceId},
             {"versions", std::move(versions)},
             {"used_bytes", store_.usedBytes(device.accountId)},
             {"quota_bytes", options_.limits.quotaBytes}},
            0};
}

Reply CloudService::download(const CloudDevice& device, const nlohmann::json& body, bool restore,
                             int64_t now) {
    const auto id = PositiveId(body, "version");
    if (!id) {
        return Malformed("\"version\" is a version's number");
    }
    // The lookup is tied to the account, so another account's version number gets the same 404 as
    // one that does not exist.
    auto found = store_.download(device.accountId, *id);
    if (!found) {
        return Refuse(404, "no_such_version", "the account has no such version");
    }
    // These are references into found: assigning version below changes what the answer describes,
    // while bytes stay the ones read here.
    auto& [version, bytes] = *found;
    if (restore) {
        // The restored save becomes the newest, so every device sees it;
        // what was newest stays in the history.
        NewVersion copy{version.id, bytes, version.summary, version.id};
        // The copy goes through the same quota as an upload. Restoring version 3 stores a new
        // version with base 3 and restored_from 3, and version 3 itself is not altered.
        const UploadOutcome out = store_.upload(device, copy, now, options_.limits);
        if (!out.stored) {
            return Refuse(507, "over_quota", "the account's cloud space is full");
        }
        version = out.version;
        log_.info("cloud_restored",
                  {{"account", device.accountId}, {"from", *id}, {"version", version.id}});
    }
    return {200,
            {{"version", VersionJson(version)},
             {"save", EncodeSaveCode(std::span(bytes.data(), bytes.size()))}},
            0};
}

// A missing or non-string "confirm" gives an empty optional, which never equals the id, so it is
// refused like a wrong one.
Reply CloudService::deleteAccount(const CloudDevice& device, const nlohmann::json& body) {
    // The confirmation is the account's id typed back: no stray press deletes.
    if (StringMember(body, "confirm") != device.accountId) {
        return Refuse(400, "not_confirmed",
                      "deleting an account takes \"confirm\": the account's id");
    }
    store_.deleteAccount(device.accountId);
    log_.info("cloud_account_deleted", {{"account", device.accountId}});
    return {200, {{"deleted", true}}, 0};
}

void AddCloudEndpoints(HttpServer& server, CloudService& service, const CloudOptions& options) {
    const size_t cap = CloudMaxBody(options);
    // This list and the branches in handle must agree: a name only there is unreachable, and a
    // name only here answers 404 to a linked device.
    for (const char* endpoint : {"link/new", "link/join", "link/code", "upload", "list", "download",
                                 "restore", "unlink", "account/delete"}) {
        const std::string name = endpoint;
        server.post(
            std::string(kCloudPrefix) + name,
            [&service, name](const httplib::Request& req) {
                return service.handle(name, req.body, req.remote_addr);
            },
            name == "upload" ? cap : size_t{4096});
    }
}

}  // namespace kelvora::server
