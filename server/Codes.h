#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kelvora::server {

// 32 symbols, none that reads as another (no 0/O, 1/I): 5 bits each.
inline constexpr std::string_view kCodeAlphabet = "23456789ABCDEFGHJKLMNPQRSTUVWXYZ";
// 16 symbols: 80 bits, so guessing is hopeless even without the throttle.
inline constexpr size_t kCodeLength = 16;

// A fresh code from OpenSSL's CSPRNG; throws when it has no entropy.
std::string DrawCode();

// `bytes` fresh bytes from the same source as lower-case hex.
std::string RandomHex(size_t bytes);

// A code as people write it: groups of four joined by '-'.
std::string ShowCode(std::string_view code);

// The stored form of a typed code: spaces and '-' dropped, letters upper
// case. None when anything else than the alphabet remains or the length is
// wrong, so such text never reaches the store.
std::optional<std::string> NormaliseCode(std::string_view typed);

}  // namespace kelvora::server
