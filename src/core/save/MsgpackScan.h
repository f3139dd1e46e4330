#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace kelvora {

// Counts the MessagePack values in bytes (every key, value and element,
// containers included) without building any of them, and stops as soon as
// the count passes `cap`. Throws DecodeError past the cap; bytes that end
// early or hold an unused type code are left to ValidateMsgpack, which names
// the fault.
size_t CountMsgpackValues(std::span<const char> bytes, size_t cap);

// The reader's caps on one value and on nesting.
struct MsgpackCaps {
    size_t array;
    size_t map;
    size_t str;
    size_t bin;
    size_t ext;
    size_t depth;
};

// Checks that bytes hold exactly one well-formed value within the caps,
// building nothing, with the MessagePack library's own reasons. Throws
// DecodeError ("malformed MessagePack: …").
void ValidateMsgpack(std::span<const char> bytes, const MsgpackCaps& caps);

// One value of validated bytes, read in place.
struct MsgpackHead {
    enum class Kind { Nil, Bool, Positive, Negative, Float32, Float64, Str, Bin, Array, Map, Ext };
    Kind kind = Kind::Nil;
    bool boolean = false;
    uint64_t u64 = 0;
    int64_t i64 = 0;
    double f64 = 0;
    // Str, bin and ext: the payload and its bytes. Array and map: where the
    // first element or key starts, and the elements or entries.
    size_t body = 0;
    uint64_t size = 0;
    // Where the payload ends; for a list or map, where its first element
    // starts.
    size_t next = 0;
};

// The head of the value at pos. The bytes must have passed ValidateMsgpack.
MsgpackHead ReadMsgpackHead(std::span<const char> bytes, size_t pos);

// Where the value at pos ends, passing over whatever it holds by counting
// only. The bytes must have passed ValidateMsgpack.
size_t SkipMsgpackValue(std::span<const char> bytes, size_t pos);

}  // namespace kelvora
