/*
 * Draws gift codes and random ids from OpenSSL, and converts codes between the bare stored form
 * and the dashed form people read. DrawCode yields the bare form, ShowCode groups it for display,
 * and NormaliseCode turns typed text back into it.
 */
#include "Codes.h"

#include <openssl/rand.h>

#include <array>
#include <stdexcept>
#include <vector>

namespace kelvora::server {

static_assert(kCodeAlphabet.size() == 32, "a byte masked to 5 bits picks a symbol without bias");

std::string DrawCode() {
    std::array<unsigned char, kCodeLength> bytes{};
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
        throw std::runtime_error("the random source failed");
    }
    std::string code;
    code.reserve(kCodeLength);
    for (unsigned char b : bytes) {
        // Each symbol comes from exactly 8 of the 256 byte values. Byte 231 masks to 7, which
        // picks '9'.
        code += kCodeAlphabet[b & 31U];
    }
    return code;
}

std::string RandomHex(size_t bytes) {
    std::vector<unsigned char> raw(bytes);
    if (RAND_bytes(raw.data(), static_cast<int>(raw.size())) != 1) {
        throw std::runtime_error("the random source failed");
    }
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes * 2);
    for (unsigned char b : raw) {
        out.push_back(kDigits[b >> 4]);
        out.push_back(kDigits[b & 15U]);
    }
    return out;
}

std::string ShowCode(std::string_view code) {
    std::string out;
    for (size_t i = 0; i < code.size(); ++i) {
        // Sixteen symbols come out as 19 characters with three dashes, none at either end.
        if (i > 0 && i % 4 == 0) {
            out += '-';
        }
        out += code[i];
    }
    return out;
}

std::optional<std::string> NormaliseCode(std::string_view typed) {
    // Bounds the work on long input at 64 characters, which still leaves ample room for
    // separators.
    if (typed.size() > 4 * kCodeLength) {
        return std::nullopt;
    }
    std::string code;
    for (char c : typed) {
        if (c == ' ' || c == '-') {
            continue;
        }
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
        if (kCodeAlphabet.find(c) == std::string_view::npos) {
            return std::nullopt;
        }
        code += c;
    }
    if (code.size() != kCodeLength) {
        return std::nullopt;
    }
    return code;
}

}  // namespace kelvora::server
