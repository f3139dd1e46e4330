#include "core/save/MsgpackScan.h"

#include <cstdint>
#include <string>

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

}  // namespace

size_t CountMsgpackValues(std::span<const char> bytes, size_t cap) {
    uint64_t pending = 1;  // values still to read
    size_t count = 0;
    size_t pos = 0;
    while (pending > 0) {
        if (pos >= bytes.size()) {
            return count;
        }
        // Every value takes at least one byte: more pending than bytes left
        // is a forged count, and the reader refuses the short input.
        if (pending > bytes.size() - pos) {
            return count;
        }
        if (++count > cap) {
            throw DecodeError("more than " + std::to_string(cap) + " values");
        }
        --pending;
        const auto code = static_cast<unsigned char>(bytes[pos++]);
        uint64_t skip = 0;      // payload bytes
        uint64_t children = 0;  // values inside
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
                    return count;  // 0xc1: the reader names it
            }
            if (what != Fixed) {
                if (!readLength(bytes, pos, width, n)) {
                    return count;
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
            return count;
        }
        pos += static_cast<size_t>(skip);
        pending += children;
    }
    return count;
}

}  // namespace kelvora
