/*
 * Produces the two texts of a gift code request, the signature and the JSON body. The caller
 * passes the result of GetSign to BuildGiftCodeBody and has to use the same timestamp, nonce and
 * client id in both, because the signature covers exactly those values.
 */
#include "economy/giftcode/GiftCodeRequest.h"

#include <array>

#include <fmt/format.h>
#include <openssl/evp.h>
#include <nlohmann/json.hpp>

namespace kelvora {

std::string GetSign(int32_t timestamp, std::string_view nonceStr, std::string_view clientId) {
    const std::string text = fmt::format("{}{}{}", timestamp, nonceStr, clientId);
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    // A failed digest gives an empty string, so callers can tell it from a signature by its
    // length.
    if (EVP_Digest(text.data(), text.size(), digest.data(), &length, EVP_sha1(), nullptr) != 1) {
        return {};
    }
    std::string hex;
    hex.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // The fixed width keeps leading zeros: a byte of 10 becomes "0a", not "a".
        hex += fmt::format("{:02x}", digest[i]);
    }
    return hex;
}

std::string BuildGiftCodeBody(std::string_view clientId, std::string_view giftCode,
                              std::string_view characterId, std::string_view nonceStr,
                              int32_t timestamp, std::string_view sign) {
    // Keeps the keys in insertion order; the plain json type would sort them by name.
    nlohmann::ordered_json body;
    body["client_id"] = clientId;
    body["gift_code"] = giftCode;
    body["character_id"] = characterId;
    body["nonce_str"] = nonceStr;
    body["timestamp"] = timestamp;
    body["sign"] = sign;
    // An indent of -1 gives the compact form. With the default error handler, dump would throw on
    // invalid UTF-8.
    return body.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace kelvora
