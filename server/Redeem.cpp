/*
 * Decides what a gift-code request gets back. redeem checks in a fixed order: address throttle,
 * JSON fields, character throttle, known client, sign, timestamp and the code's form, and only
 * then asks the store to pay. Refusals other than throttling go through refuseAndCount, which logs
 * them and counts them against the address and, once it is known, the character, so they feed the
 * throttle that redeem asks first. Granted and throttled requests return directly and are not
 * counted.
 */
#include "Redeem.h"

#include <openssl/crypto.h>

#include <chrono>
#include <limits>

#include <fmt/format.h>

#include "Codes.h"
#include "economy/giftcode/GiftCodeRequest.h"

namespace kelvora::server {
namespace {

constexpr size_t kMaxCharacterId = 128;
constexpr size_t kMaxClientId = 64;

// A string member of the body, or none when absent, not a string, too long
// or holding a control character (a NUL among them).
std::optional<std::string> Text(const nlohmann::json& body, const char* name, size_t limit) {
    const auto it = body.find(name);
    if (it == body.end() || !it->is_string()) {
        return std::nullopt;
    }
    const auto& text = it->get_ref<const std::string&>();
    // The limit is in bytes, so text outside ASCII reaches it with fewer characters.
    if (text.size() > limit) {
        return std::nullopt;
    }
    // Read as unsigned so that the bytes of UTF-8 text, 0x80 and up, pass; as a signed char they
    // would be negative and fall below 0x20.
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7f) {
            return std::nullopt;
        }
    }
    return text;
}

// The sizes must be compared first, since CRYPTO_memcmp reads a.size() bytes from both. Its time
// does not depend on where the first difference lies, so it does not tell how much of a sign was
// right.
bool SameText(const std::string& a, const std::string& b) {
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace

int64_t SystemSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

Reply Refuse(int status, const char* error, const std::string& message) {
    return {status, {{"error", error}, {"message", message}}, 0};
}

// The store and the log are held by reference and must outlive the service.
RedeemService::RedeemService(Store& store, Log& log, Clock clock, RedeemOptions options)
    : store_(store),
      log_(log),
      clock_(std::move(clock)),
      options_(options),
      throttle_(options.throttle) {}

Reply RedeemService::refuseAndCount(Reply reply, const std::string& address,
                                    const std::string& character, const std::string& code) {
    nlohmann::json fields = {
        {"status", reply.status}, {"error", reply.body["error"]}, {"address", address}};
    if (!character.empty()) {
        fields["character_id"] = character;
    }
    if (!code.empty()) {
        fields["code"] = CodeHint(code);
    }
    log_.info("refused", std::move(fields));
    const int64_t now = clock_();
    // The prefixes keep the two kinds of key apart, so an address and a character id with the same
    // text have separate counts.
    throttle_.fail("a:" + address, now);
    if (!character.empty()) {
        throttle_.fail("c:" + character, now);
    }
    return reply;
}

Reply RedeemService::redeem(std::string_view text, const std::string& address) {
    const int64_t now = clock_();
    if (const int64_t wait = throttle_.retryAfter("a:" + address, now); wait > 0) {
        Reply r = Refuse(429, "throttled", "too many refused attempts from this address");
        r.retryAfter = wait;
        log_.info("throttled", {{"address", address}});
        return r;
    }
    // Text that does not parse becomes a discarded value, which is not an object, so the next
    // check covers broken JSON as well as arrays and bare numbers.
    const nlohmann::json body = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!body.is_object()) {
        return refuseAndCount(Refuse(400, "malformed", "the body is not a JSON object"), address,
                              {});
    }
    const auto clientId = Text(body, "client_id", kMaxClientId);
    const auto character = Text(body, "character_id", kMaxCharacterId);
    const auto nonce = Text(body, "nonce_str", kMaxClientId);
    const auto sign = Text(body, "sign", 64);
    const auto typedCode = Text(body, "gift_code", 4 * kCodeLength);
    const auto stamp = body.find("timestamp");
    if (!clientId || !character || character->empty() || !nonce || !sign || !typedCode ||
        stamp == body.end() || !stamp->is_number_integer()) {
        return refuseAndCount(
            Refuse(400, "malformed",
                   "client_id, gift_code, character_id, nonce_str, sign (strings without control "
                   "characters) and timestamp (an integer) are needed"),
            address, {});
    }
    if (const int64_t wait = throttle_.retryAfter("c:" + *character, now); wait > 0) {
        Reply r = Refuse(429, "throttled", "too many refused attempts for this character");
        r.retryAfter = wait;
        log_.info("throttled", {{"address", address}, {"character_id", *character}});
        return r;
    }
    const auto known = store_.clientNonce(*clientId);
    if (!known) {
        return refuseAndCount(Refuse(403, "unknown_client", "this client id is not known"), address,
                              *character);
    }
    const int64_t timestamp = stamp->get<int64_t>();
    // The range test must come before the cast, as the sign is computed over 32 bits: 4294967297
    // would otherwise be cut down to 1 and compared as that.
    if (timestamp < std::numeric_limits<int32_t>::min() ||
        timestamp > std::numeric_limits<int32_t>::max() || !SameText(*nonce, *known) ||
        !SameText(*sign, GetSign(static_cast<int32_t>(timestamp), *known, *clientId))) {
        return refuseAndCount(Refuse(401, "bad_sign", "the sign does not match"), address,
                              *character);
    }
    // With now at 10000 and the default window of 600, timestamps from 9400 to 10600 pass.
    // Standing after the sign check, this refusal is given only to a caller whose sign matched.
    if (timestamp < now - options_.timestampWindowSeconds ||
        timestamp > now + options_.timestampWindowSeconds) {
        return refuseAndCount(
            Refuse(401, "stale_timestamp",
                   fmt::format("the timestamp is more than {} s from the service's clock",
                               options_.timestampWindowSeconds)),
            address, *character);
    }
    const auto code = NormaliseCode(*typedCode);
    // A code that cannot be normalised gets the same reply as one the store does not know.
    if (!code) {
        return refuseAndCount(Refuse(404, "unknown_code", "no such gift code"), address,
                              *character);
    }
    // now was read once at the start, so the throttle checks, the timestamp window and the expiry
    // judge the request by the same moment. An exception from the store passes through without
    // being counted.
    const RedeemResult result = store_.redeem({*code, *character, *clientId, address, now});
    Reply reply;
    switch (result.outcome) {
        case RedeemOutcome::Granted:
            log_.info("redeemed", {{"code", CodeHint(*code)},
                                   {"character_id", *character},
                                   {"address", address},
                                   {"activity_id", result.activityId}});
            return {200, {{"activity_id", result.activityId}}, 0};
        case RedeemOutcome::UnknownCode:
            reply = Refuse(404, "unknown_code", "no such gift code");
            break;
        case RedeemOutcome::Revoked:
            reply = Refuse(410, "revoked", "this gift code was withdrawn");
            break;
        case RedeemOutcome::Expired:
            reply = Refuse(410, "expired", "this gift code has expired");
            break;
        case RedeemOutcome::UsedUp:
            reply = Refuse(410, "used_up", "this gift code has no uses left");
            break;
        case RedeemOutcome::AlreadyRedeemed:
            reply = Refuse(409, "already_redeemed", "this character already redeemed this code");
            break;
    }
    return refuseAndCount(std::move(reply), address, *character, *code);
}

}  // namespace kelvora::server
