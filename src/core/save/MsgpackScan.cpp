#include "core/save/MsgpackScan.h"

#include <bit>
#include <cstdint>
#include <new>
#include <string>

#include <msgpack.hpp>

#include "core/save/DecodeError.h"

namespace kelvora {
namespace {

// A big-endian length of `width` bytes at pos, or nothing past the end.
bool readLength(std::span<const char> bytes, size_t pos, size_t width, uint64_t& out) {
    if (pos + width > bytes.size()) {
        return false;
    }
    out = 0;
    for (size_t i = 0; i < width; ++i) {
        out = out << 8 | static_cast<unsigned char>(bytes[pos + i]);
    }
    return true;
}

// Steps over the head and payload of the value at pos, leaving the values
// it holds (children) to the caller. False where the bytes end early or hold
// an unused type code.
bool Step(std::span<const char> bytes, size_t& pos, uint64_t& children) {
    if (pos >= bytes.size()) {
        return false;
    }
    children = 0;
    const auto code = static_cast<unsigned char>(bytes[pos++]);
    uint64_t skip = 0;  // payload bytes
    uint64_t n = 0;
    if (code <= 0x7f || code >= 0xe0 || code == 0xc0 || code == 0xc2 || code == 0xc3) {
    } else if (code <= 0x8f) {
        children = 2 * uint64_t{code & 0x0fU};
    } else if (code <= 0x9f) {
        children = code & 0x0fU;
    } else if (code <= 0xbf) {
        skip = code & 0x1fU;
    } else {
        // width of the length field, and what the length counts
        size_t width = 0;
        enum { Bytes, Elements, Entries, Fixed } what = Bytes;
        switch (code) {
            case 0xc4:
            case 0xd9:
                width = 1;
                break;
            case 0xc5:
            case 0xda:
                width = 2;
                break;
            case 0xc6:
            case 0xdb:
                width = 4;
                break;
            case 0xc7:
                width = 1;
                skip = 1;
                break;
            case 0xc8:
                width = 2;
                skip = 1;
                break;
            case 0xc9:
                width = 4;
                skip = 1;
                break;
            case 0xca:
                what = Fixed;
                skip = 4;
                break;
            case 0xcb:
                what = Fixed;
                skip = 8;
                break;
            case 0xcc:
            case 0xd0:
                what = Fixed;
                skip = 1;
                break;
            case 0xcd:
            case 0xd1:
                what = Fixed;
                skip = 2;
                break;
            case 0xce:
            case 0xd2:
                what = Fixed;
                skip = 4;
                break;
            case 0xcf:
            case 0xd3:
                what = Fixed;
                skip = 8;
                break;
            case 0xd4:
                what = Fixed;
                skip = 2;
                break;
            case 0xd5:
                what = Fixed;
                skip = 3;
                break;
            case 0xd6:
                what = Fixed;
                skip = 5;
                break;
            case 0xd7:
                what = Fixed;
                skip = 9;
                break;
            case 0xd8:
                what = Fixed;
                skip = 17;
                break;
            case 0xdc:
                width = 2;
                what = Elements;
                break;
            case 0xdd:
                width = 4;
                what = Elements;
                break;
            case 0xde:
                width = 2;
                what = Entries;
                break;
            case 0xdf:
                width = 4;
                what = Entries;
                break;
            default:
                return false;  // 0xc1
        }
        if (what != Fixed) {
            if (!readLength(bytes, pos, width, n)) {
                return false;
            }
            pos += width;
            if (what == Bytes) {
                skip += n;
            } else {
                children = what == Entries ? 2 * n : n;
            }
        }
    }
    if (skip > bytes.size() - pos) {
        return false;
    }
    pos += static_cast<size_t>(skip);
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

namespace {

uint64_t BigEndian(std::span<const char> bytes, size_t pos, size_t width) {
    uint64_t out = 0;
    (void)readLength(bytes, pos, width, out);
    return out;
}

}  // namespace

MsgpackHead ReadMsgpackHead(std::span<const char> bytes, size_t pos) {
    using Kind = MsgpackHead::Kind;
    MsgpackHead h;
    if (pos >= bytes.size()) {
        throw DecodeError("malformed MessagePack: a value starts past the bytes");
    }
    const auto code = static_cast<unsigned char>(bytes[pos]);
    const auto sized = [&](Kind kind, size_t width) {
        h.kind = kind;
        h.size = BigEndian(bytes, pos + 1, width);
        h.body = pos + 1 + width;
    };
    const auto fixed = [&](Kind kind, uint64_t size, size_t body) {
        h.kind = kind;
        h.size = size;
        h.body = body;
    };
    const auto positive = [&](size_t width) {
        h.kind = Kind::Positive;
        h.u64 = BigEndian(bytes, pos + 1, width);
    };
    const auto negative = [&](size_t width) {
        const uint64_t raw = BigEndian(bytes, pos + 1, width);
        const unsigned shift = 64U - 8U * static_cast<unsigned>(width);
        // Sign-extend the stored two's complement.
        const auto v = static_cast<int64_t>(raw << shift) >> shift;
        if (v >= 0) {
            h.kind = Kind::Positive;
            h.u64 = static_cast<uint64_t>(v);
        } else {
            h.kind = Kind::Negative;
            h.i64 = v;
        }
    };
    if (code <= 0x7f) {
        h.kind = Kind::Positive;
        h.u64 = code;
    } else if (code >= 0xe0) {
        h.kind = Kind::Negative;
        h.i64 = static_cast<int64_t>(code) - 256;
    } else if (code <= 0x8f) {
        fixed(Kind::Map, code & 0x0fU, pos + 1);
    } else if (code <= 0x9f) {
        fixed(Kind::Array, code & 0x0fU, pos + 1);
    } else if (code <= 0xbf) {
        fixed(Kind::Str, code & 0x1fU, pos + 1);
    } else {
        switch (code) {
            case 0xc0:
                h.kind = Kind::Nil;
                break;
            case 0xc2:
            case 0xc3:
                h.kind = Kind::Bool;
                h.boolean = code == 0xc3;
                break;
            case 0xc4:
                sized(Kind::Bin, 1);
                break;
            case 0xc5:
                sized(Kind::Bin, 2);
                break;
            case 0xc6:
                sized(Kind::Bin, 4);
                break;
            case 0xca:
                h.kind = Kind::Float32;
                h.f64 = std::bit_cast<float>(static_cast<uint32_t>(BigEndian(bytes, pos + 1, 4)));
                break;
            case 0xcb:
                h.kind = Kind::Float64;
                h.f64 = std::bit_cast<double>(BigEndian(bytes, pos + 1, 8));
                break;
            case 0xcc:
                positive(1);
                break;
            case 0xcd:
                positive(2);
                break;
            case 0xce:
                positive(4);
                break;
            case 0xcf:
                positive(8);
                break;
            case 0xd0:
                negative(1);
                break;
            case 0xd1:
                negative(2);
                break;
            case 0xd2:
                negative(4);
                break;
            case 0xd3:
                negative(8);
                break;
            case 0xd9:
                sized(Kind::Str, 1);
                break;
            case 0xda:
                sized(Kind::Str, 2);
                break;
            case 0xdb:
                sized(Kind::Str, 4);
                break;
            case 0xdc:
                sized(Kind::Array, 2);
                break;
            case 0xdd:
                sized(Kind::Array, 4);
                break;
            case 0xde:
                sized(Kind::Map, 2);
                break;
            case 0xdf:
                sized(Kind::Map, 4);
                break;
            default:
                // Extensions, which the caps refuse; the reader only names them.
                h.kind = Kind::Ext;
                break;
        }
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
