#pragma once

// One function per outside input. Each takes any bytes, must return normally
// for every one of them (a bad input is refused with the input's own error)
// and aborts on anything else. The libFuzzer mains and the regression test
// over the committed corpora call the same functions.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kelvora::fuzz {

// The save file reader, on the bytes as a whole file and, so that the
// checksum does not hide the decoder, on the bytes sealed as a payload.
void saveDecoder(const uint8_t* data, size_t size);
// One design table: the first byte picks the table, the rest is its CSV
// text, bound over the shipped tables and cross-checked.
void tables(const uint8_t* data, size_t size);
// QA console lines.
void console(const uint8_t* data, size_t size);
// The gift-code service's answer, as the redeem button receives it.
void giftCode(const uint8_t* data, size_t size);

using Target = void (*)(const uint8_t*, size_t);
// The target of a corpus folder name, or nullptr.
Target targetNamed(std::string_view name);

}  // namespace kelvora::fuzz
