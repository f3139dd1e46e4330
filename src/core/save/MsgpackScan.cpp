#include "core/save/MsgpackScan.h"

#include <array>
#include <bit>
#include <cstdint>
#include <new>
#include <string>

#include <msgpack.hpp>

#include "core/save/DecodeError.h"

namespace kelvora {
namespace {

using Kind = MsgpackHead::Kind;

// The head of the value at pos; `next` is where its payload ends (for a list
// or map, where its first element starts). False where the bytes end early
// or hold the unused type code 0xc1.
bool Head(std::span<const char> bytes, size_t pos, MsgpackHead& h) {
    if (pos >= bytes.size()) {
        return false;
    }
    const auto code = static_cast<unsigned char>(bytes[pos]);
    const size_t after = pos + 1;  // past the type code
    // A big-endian field of `width` bytes right after the type code.
    const auto field = [&](size_t width, uint64_t& out) {
        if (width > bytes.size() - after) {
            return false;
        }
        out = 0;
        for (size_t i = 0; i < width; ++i) {
            out = out << 8 | static_cast<unsigned char>(bytes[after + i]);
        }
        return true;
    };
    // A payload of `size` bytes (or a list or map of `size` entries) after
    // a length field of `width` bytes and `extra` bytes more (an ext's type).
    const auto sized = [&](Kind kind, size_t width, size_t extra = 0) {
        h.kind = kind;
        if (!field(width, h.size)) {
            return false;
        }
        h.body = after + width + extra;
        h.next = h.body;
        if (kind == Kind::Array || kind == Kind::Map) {
            return true;
        }
        if (extra + h.size > bytes.size() - after - width) {
            return false;
        }
        h.next = h.body + static_cast<size_t>(h.size);
        return true;
    };
    // A fixed payload of `width` bytes.
    const auto fixed = [&](Kind kind, size_t width, uint64_t& out) {
        h.kind = kind;
        h.next = after + width;
        return field(width, out);
    };
    const auto negative = [&](size_t width) {
        uint64_t raw = 0;
        if (!fixed(Kind::Negative, width, raw)) {
            return false;
        }
        // Sign-extend the stored two's complement.
        const unsigned shift = 64U - 8U * static_cast<unsigned>(width);
        const auto v = static_cast<int64_t>(raw << shift) >> shift;
        if (v >= 0) {
            h.kind = Kind::Positive;
            h.u64 = static_cast<uint64_t>(v);
        } else {
            h.i64 = v;
        }
        return true;
    };
    uint64_t bits = 0;
    h = MsgpackHead{};
    h.next = after;
    if (code <= 0x7f) {
        h.kind = Kind::Positive;
        h.u64 = code;
        return true;
    }
    if (code >= 0xe0) {
        h.kind = Kind::Negative;
        h.i64 = static_cast<int64_t>(code) - 256;
        return true;
    }
    if (code <= 0x8f) {
        h.kind = Kind::Map;
        h.size = code & 0x0fU;
        h.body = after;
        return true;
    }
    if (code <= 0x9f) {
        h.kind = Kind::Array;
        h.size = code & 0x0fU;
        h.body = after;
        return true;
    }
    if (code <= 0xbf) {
        h.kind = Kind::Str;
        h.size = code & 0x1fU;
        h.body = after;
        h.next = after + static_cast<size_t>(h.size);
        return h.size <= bytes.size() - after;
    }
    switch (code) {
        case 0xc0:
            h.kind = Kind::Nil;
            return true;
        case 0xc2:
        case 0xc3:
            h.kind = Kind::Bool;
            h.boolean = code == 0xc3;
            return true;
        case 0xc4:
            return sized(Kind::Bin, 1);
        case 0xc5:
            return sized(Kind::Bin, 2);
        case 0xc6:
            return sized(Kind::Bin, 4);
        case 0xc7:
            return sized(Kind::Ext, 1, 1);
        case 0xc8:
            return sized(Kind::Ext, 2, 1);
        case 0xc9:
            return sized(Kind::Ext, 4, 1);
        case 0xca:
            if (!fixed(Kind::Float32, 4, bits)) {
                return false;
            }
            h.f64 = std::bit_cast<float>(static_cast<uint32_t>(bits));
            return true;
        case 0xcb:
            if (!fixed(Kind::Float64, 8, bits)) {
                return false;
            }
            h.f64 = std::bit_cast<double>(bits);
            return true;
        case 0xcc:
            return fixed(Kind::Positive, 1, h.u64);
        case 0xcd:
            return fixed(Kind::Positive, 2, h.u64);
        case 0xce:
            return fixed(Kind::Positive, 4, h.u64);
        case 0xcf:
            return fixed(Kind::Positive, 8, h.u64);
        case 0xd0:
            return negative(1);
        case 0xd1:
            return negative(2);
        case 0xd2:
            return negative(4);
        case 0xd3:
            return negative(8);
        case 0xd4:
            return fixed(Kind::Ext, 2, bits);
        case 0xd5:
            return fixed(Kind::Ext, 3, bits);
        case 0xd6:
            return fixed(Kind::Ext, 5, bits);
        case 0xd7:
            return fixed(Kind::Ext, 9, bits);
        case 0xd8:
            h.kind = Kind::Ext;
            h.next = after + 17;
            return 17 <= bytes.size() - after;
        case 0xd9:
            return sized(Kind::Str, 1);
        case 0xda:
            return sized(Kind::Str, 2);
        case 0xdb:
            return sized(Kind::Str, 4);
        case 0xdc:
            return sized(Kind::Array, 2);
        case 0xdd:
            return sized(Kind::Array, 4);
        case 0xde:
            return sized(Kind::Map, 2);
        case 0xdf:
            return sized(Kind::Map, 4);
        default:
            return false;  // 0xc1
    }
}

// Whole sizes of the values from 0xc0 to 0xdf that the type code alone
// gives; 0 where a length follows (and for the unused 0xc1).
constexpr std::array<uint8_t, 32> kFixedBytes = {1, 0, 1, 1, 0, 0, 0, 0,  0,  0, 5, 9, 2, 3, 5, 9,
                                                 2, 3, 5, 9, 3, 4, 6, 10, 18, 0, 0, 0, 0, 0, 0, 0};

// Steps over the head and payload of the value at pos, leaving the values
// it holds (children) to the caller.
bool Step(std::span<const char> bytes, size_t& pos, uint64_t& children) {
    // The walk steps over every value once for each list or map around it:
    // the common forms are taken here without building a head.
    if (pos < bytes.size()) {
        const auto code = static_cast<unsigned char>(bytes[pos]);
        const size_t whole = code <= 0x7f || code >= 0xe0 ? 1
                             : code >= 0xc0               ? kFixedBytes[code - 0xc0]
                             : code >= 0xa0               ? 1 + (code & 0x1fU)
                                                          : 0;
        if (whole > 0) {
            children = 0;
            if (whole > bytes.size() - pos) {
                return false;
            }
            pos += whole;
            return true;
        }
    }
    MsgpackHead h;
    if (!Head(bytes, pos, h)) {
        return false;
    }
    children = h.kind == Kind::Array ? h.size : h.kind == Kind::Map ? 2 * h.size : 0;
    pos = h.next;
    return true;
}

}  // namespace

size_t CountMsgpackValues(std::span<const char> bytes, size_t cap) {
    uint64_t pending = 1;  // values still to read
    size_t count = 0;
    size_t pos = 0;
    while (pending > 0) {
        // Every value takes at least one byte: more pending than bytes left
        // is a forged count, and the validation refuses the short input.
        if (pos >= bytes.size() || pending > bytes.size() - pos) {
            return count;
        }
        if (++count > cap) {
            throw DecodeError("more than " + std::to_string(cap) + " values");
        }
        --pending;
        uint64_t children = 0;
        if (!Step(bytes, pos, children)) {
            return count;
        }
        pending += children;
    }
    return count;
}

size_t SkipMsgpackValue(std::span<const char> bytes, size_t pos) {
    uint64_t pending = 1;
    while (pending > 0) {
        --pending;
        uint64_t children = 0;
        if (!Step(bytes, pos, children)) {
            throw DecodeError("malformed MessagePack: a value ends past the bytes");
        }
        pending += children;
    }
    return pos;
}

MsgpackHead ReadMsgpackHead(std::span<const char> bytes, size_t pos) {
    MsgpackHead h;
    if (!Head(bytes, pos, h)) {
        throw DecodeError("malformed MessagePack: a value ends past the bytes");
    }
    return h;
}

namespace {

// The library's parser with a visitor that builds nothing: it holds each
// value to the caps and throws the reasons the object builder would.
class CapsVisitor : public msgpack::null_visitor {
  public:
    explicit CapsVisitor(const MsgpackCaps& caps) : caps_(caps) {}

    bool visit_str(const char*, uint32_t size) {
        if (size > caps_.str) {
            throw msgpack::str_size_overflow("str size overflow");
        }
        return true;
    }
    bool visit_bin(const char*, uint32_t size) {
        if (size > caps_.bin) {
            throw msgpack::bin_size_overflow("bin size overflow");
        }
        return true;
    }
    bool visit_ext(const char*, uint32_t size) {
        if (size > caps_.ext) {
            throw msgpack::ext_size_overflow("ext size overflow");
        }
        return true;
    }
    bool start_array(uint32_t n) {
        if (n > caps_.array) {
            throw msgpack::array_size_overflow("array size overflow");
        }
        return open();
    }
    bool end_array() { return close(); }
    bool start_map(uint32_t n) {
        if (n > caps_.map) {
            throw msgpack::map_size_overflow("map size overflow");
        }
        return open();
    }
    bool end_map() { return close(); }
    void parse_error(size_t, size_t) { throw msgpack::parse_error("parse error"); }
    void insufficient_bytes(size_t, size_t) {
        throw msgpack::insufficient_bytes("insufficient bytes");
    }

  private:
    bool open() {
        if (depth_ >= caps_.depth) {
            throw msgpack::depth_size_overflow("depth size overflow");
        }
        ++depth_;
        return true;
    }
    bool close() {
        --depth_;
        return true;
    }

    const MsgpackCaps& caps_;
    size_t depth_ = 0;
};

}  // namespace

void ValidateMsgpack(std::span<const char> bytes, const MsgpackCaps& caps) {
    CapsVisitor visitor(caps);
    size_t offset = 0;
    try {
        if (!msgpack::parse(bytes.data(), bytes.size(), offset, visitor)) {
            throw DecodeError("malformed MessagePack: insufficient bytes");
        }
    } catch (const msgpack::unpack_error& e) {
        throw DecodeError(std::string("malformed MessagePack: ") + e.what());
    } catch (const std::bad_alloc&) {
        throw DecodeError("malformed MessagePack: too large");
    }
    if (offset != bytes.size()) {
        throw DecodeError("malformed MessagePack: " + std::to_string(bytes.size() - offset) +
                          " bytes after the record");
    }
}

}  // namespace kelvora
