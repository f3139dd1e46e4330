#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kelvora {

// The request signature: SHA-1 of the decimal timestamp followed by the
// nonce and the client id, as 40 lowercase hex digits.
std::string GetSign(int32_t timestamp, std::string_view nonceStr, std::string_view clientId);

// The request body: one JSON object with client_id, gift_code,
// character_id, nonce_str, timestamp and sign in this order, no whitespace.
// Text that is not valid UTF-8 is sent with replacement characters.
std::string BuildGiftCodeBody(std::string_view clientId, std::string_view giftCode,
                              std::string_view characterId, std::string_view nonceStr,
                              int32_t timestamp, std::string_view sign);

}  // namespace kelvora
