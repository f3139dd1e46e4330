#pragma once

#include <cstddef>
#include <span>

namespace kelvora {

// Counts the MessagePack values in bytes (every key, value and element,
// containers included) without building any of them, and stops as soon as
// the count passes `cap`. The reader builds one object per value, so this
// bounds its memory whatever the counts in the bytes claim. Throws
// DecodeError past the cap; bytes that end early or hold an unused type code
// are left to the reader, which names the fault.
size_t CountMsgpackValues(std::span<const char> bytes, size_t cap);

}  // namespace kelvora
