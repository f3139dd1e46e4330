#pragma once

// MessagePack form of the records: every record is a map keyed by field
// name, so a save written by an older build (fewer fields) or a newer one
// (extra fields) still reads. The walk is driven by each record's fields().

#include <msgpack.hpp>

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/save/DecodeError.h"
#include "core/save/MsgpackScan.h"
#include "core/save/RecordWalk.h"

namespace kelvora {

// Caps handed to the MessagePack reader. A forged element count is refused
// before any memory is reserved for it; real saves stay far below these.
struct DecodeLimits {
    static constexpr size_t kArray = 1 << 16;
    static constexpr size_t kMap = 1 << 16;
    static constexpr size_t kStr = 1 << 20;
    static constexpr size_t kBin = 1 << 16;
    static constexpr size_t kExt = 0;
    static constexpr size_t kDepth = 24;
    // Values in the whole tree, counted first. The reader builds none of
    // them, but the per-list caps alone let a small input claim sixty
    // million (a thousand lists of 65,535 nils) for every launch to step
    // through. A maximal record holds well under a tenth.
    static constexpr size_t kValues = size_t{1} << 21;
};

namespace codec {

// Appends to a byte vector; msgpack::packer writes through it.
struct ByteSink {
    // Only a reference: the vector has to outlive the sink and the encoder that holds it.
    std::vector<char>& out;
    void write(const char* data, size_t size) { out.insert(out.end(), data, data + size); }
};

class Encoder {
  public:
    explicit Encoder(std::vector<char>& out) : sink_{out}, pk_(sink_) {}

    // Types are matched exactly, so a double or uint32_t member ends at the static_assert instead
    // of being converted. The order of branches matters: the bool list and the piece list are
    // vectors too and have to be caught before the general vector branch.
    template <class T>
    void value(const T& v) {
        if constexpr (std::is_same_v<T, bool>) {
            v ? pk_.pack_true() : pk_.pack_false();
        } else if constexpr (std::is_same_v<T, int32_t>) {
            pk_.pack_int32(v);
        } else if constexpr (std::is_same_v<T, int64_t>) {
            pk_.pack_int64(v);
        } else if constexpr (std::is_same_v<T, float>) {
            float32(v);
        } else if constexpr (std::is_same_v<T, std::string>) {
            limit(v.size(), DecodeLimits::kStr, "string of ", " bytes");
            pk_.pack_str(static_cast<uint32_t>(v.size()));
            pk_.pack_str_body(v.data(), static_cast<uint32_t>(v.size()));
        } else if constexpr (std::is_same_v<T, DateTime>) {
            // A time is stored as its bare tick count.
            pk_.pack_int64(v.ticks());
        } else if constexpr (std::is_same_v<T, MapJiLu>) {
            const auto& cells = v.cells();
            limit(cells.size(), DecodeLimits::kBin, "grid of ", " bytes");
            pk_.pack_bin(static_cast<uint32_t>(cells.size()));
            pk_.pack_bin_body(reinterpret_cast<const char*>(cells.data()),
                              static_cast<uint32_t>(cells.size()));
        } else if constexpr (walk::IsOptional<T>::value) {
            // An empty optional still takes up its entry, as nil, so the number of entries matches
            // the count in the record's map header.
            if (v) {
                value(*v);
            } else {
                pk_.pack_nil();
            }
        } else if constexpr (std::is_same_v<T, std::vector<bool>>) {
            // Checks the size before the header is written and holds the nesting level until the
            // branch ends, elements included.
            const Nested nested(*this, v.size(), DecodeLimits::kArray, "list");
            pk_.pack_array(static_cast<uint32_t>(v.size()));
            for (const bool b : v) {
                value(b);
            }
        } else if constexpr (walk::IsPieceList<T>::value) {
            // A null piece is a bug elsewhere; it is left out rather than
            // stored as a hole the game would trip over after loading.
            uint32_t count = 0;
            // The array header comes before the elements and has to state the exact number that
            // follows, hence a first pass: for piece, null, piece it gives 2.
            for (const auto& p : v) {
                count += p ? 1 : 0;
            }
            const Nested nested(*this, count, DecodeLimits::kArray, "list");
            pk_.pack_array(count);
            // Counts stored pieces only, so the position in an error refers to the written list,
            // not to the one in memory.
            size_t index = 0;
            for (const auto& p : v) {
                if (p) {
                    element(index++, *p);
                }
            }
        } else if constexpr (walk::IsVector<T>::value) {
            const Nested nested(*this, v.size(), DecodeLimits::kArray, "list");
            pk_.pack_array(static_cast<uint32_t>(v.size()));
            for (size_t i = 0; i < v.size(); ++i) {
                element(i, v[i]);
            }
        } else if constexpr (walk::IsSharedPtr<T>::value) {
            if (v) {
                value(*v);
            } else {
                pk_.pack_nil();
            }
        } else if constexpr (walk::IsIntMap<T>::value) {
            const Nested nested(*this, v.size(), DecodeLimits::kMap, "map");
            pk_.pack_map(static_cast<uint32_t>(v.size()));
            for (const auto& [key, entry] : v) {
                // The key is written as an integer, not as text like a field name.
                pk_.pack_int32(key);
                // Each level adds its own step while the exception passes through, so the path is
                // built from the inside out: first the field, then the list position or key, then
                // the field that holds the list or map.
                try {
                    value(entry);
                } catch (RecordLimitError& e) {
                    e.prependKey(std::to_string(key));
                    throw;
                }
            }
        } else if constexpr (HasFields<T>) {
            const Nested nested(*this, fieldCount<T>(), DecodeLimits::kMap, "map");
            // The header promises fieldCount entries, and the walk below has to write exactly that
            // many name and value pairs.
            pk_.pack_map(static_cast<uint32_t>(fieldCount<T>()));
            forEachField(v, [&](std::string_view name, const auto& member) {
                pk_.pack_str(static_cast<uint32_t>(name.size()));
                pk_.pack_str_body(name.data(), static_cast<uint32_t>(name.size()));
                try {
                    value(member);
                } catch (RecordLimitError& e) {
                    e.prependField(name);
                    throw;
                }
            });
        } else {
            // The condition depends on T, so it fires only when a type really reaches this branch.
            static_assert(walk::kUnsupported<T>, "no stored form for this type");
        }
    }

  private:
    // The reader's limits, checked before a byte is written: a record that
    // would not read back is refused whole, so the previous save stays.
    static void limit(size_t size, size_t most, const char* what, const char* unit) {
        // A size equal to the limit passes: a list of 65536 entries is written, one of 65537
        // throws.
        if (size > most) {
            throw RecordLimitError(what + std::to_string(size) + unit +
                                   ", the reader takes at most " + std::to_string(most));
        }
    }
    // One list or map open; the reader counts its nesting as well.
    class Nested {
      public:
        Nested(Encoder& encoder, size_t size, size_t most, const char* kind) : encoder_(encoder) {
            limit(size, most, (std::string(kind) + " of ").c_str(), " entries");
            // The test runs before the increment, so 24 levels may be open and the 25th is
            // refused.
            if (encoder_.depth_ >= DecodeLimits::kDepth) {
                throw RecordLimitError(std::string(kind) +
                                       " nested deeper than the reader takes (" +
                                       std::to_string(DecodeLimits::kDepth) + ")");
            }
            // Has to stay the last step: if the constructor throws earlier, the destructor does
            // not run, and the count would stay one too high.
            ++encoder_.depth_;
        }
        // Also runs while an exception unwinds, which keeps the depth balanced.
        ~Nested() { --encoder_.depth_; }
        // A copy would lower the depth a second time.
        Nested(const Nested&) = delete;
        Nested& operator=(const Nested&) = delete;

      private:
        Encoder& encoder_;
    };
    // Writes one list element and adds its position to a limit error on the way out.
    template <class E>
    void element(size_t index, const E& e) {
        try {
            value(e);
        } catch (RecordLimitError& error) {
            error.prependIndex(index);
            throw;
        }
    }

    // msgpack-cxx stores whole-number floats as integers, which loses -0;
    // a float32 with its exact bits is what the save promises.
    void float32(float f) {
        // The marker byte 0xca is followed by the four bytes from high to low, as MessagePack
        // requires: 1.5 has the bits 0x3fc00000 and becomes ca 3f c0 00 00.
        const uint32_t bits = std::bit_cast<uint32_t>(f);
        const char buf[5] = {static_cast<char>(0xca), static_cast<char>(bits >> 24),
                             static_cast<char>(bits >> 16), static_cast<char>(bits >> 8),
                             static_cast<char>(bits)};
        sink_.write(buf, sizeof buf);
    }

    // Has to be declared before pk_, which is constructed on it and writes through it.
    ByteSink sink_;
    msgpack::packer<ByteSink> pk_;
    size_t depth_ = 0;
};

// How the generic reader sees MessagePack bytes: a value is its place in
// bytes already validated, read where it lies. Nothing is built for a value
// the record has no field for; it is only stepped over.
struct MsgpackSource {
    struct Node {
        std::span<const char> bytes;
        size_t pos;
        MsgpackHead head() const { return ReadMsgpackHead(bytes, pos); }
    };
    using Key = Node;
    using Kind = MsgpackHead::Kind;

    static bool isNil(const Node& n) { return n.head().kind == Kind::Nil; }
    static std::string typeName(const Node& n) {
        switch (n.head().kind) {
            case Kind::Nil:
                return "nil";
            case Kind::Bool:
                return "bool";
            case Kind::Positive:
            case Kind::Negative:
                return "integer";
            case Kind::Float32:
            case Kind::Float64:
                return "float";
            case Kind::Str:
                return "string";
            case Kind::Bin:
                return "bin";
            case Kind::Array:
                return "list";
            case Kind::Map:
                return "map";
            default:
                return "ext";
        }
    }
    static bool getBool(const Node& n, bool& out) {
        const MsgpackHead h = n.head();
        if (h.kind != Kind::Bool) {
            return false;
        }
        out = h.boolean;
        return true;
    }
    static walk::IntRead getInteger(const Node& n, int64_t& out) {
        const MsgpackHead h = n.head();
        if (h.kind == Kind::Negative) {
            out = h.i64;
            return walk::IntRead::Ok;
        }
        if (h.kind == Kind::Positive) {
            if (h.u64 > static_cast<uint64_t>(INT64_MAX)) {
                return walk::IntRead::OutOfRange;
            }
            out = static_cast<int64_t>(h.u64);
            return walk::IntRead::Ok;
        }
        return walk::IntRead::NotInteger;
    }
    static bool getNumber(const Node& n, double& out) {
        const MsgpackHead h = n.head();
        switch (h.kind) {
            case Kind::Float32:
            case Kind::Float64:
                out = h.f64;
                return true;
            case Kind::Positive:
                out = static_cast<double>(h.u64);
                return true;
            case Kind::Negative:
                out = static_cast<double>(h.i64);
                return true;
            default:
                return false;
        }
    }
    static bool getString(const Node& n, std::string& out) {
        const MsgpackHead h = n.head();
        if (h.kind != Kind::Str) {
            return false;
        }
        out.assign(n.bytes.data() + h.body, h.size);
        return true;
    }
    static bool getTimeText(const Node&, DateTime&) { return false; }
    static bool isArray(const Node& n) { return n.head().kind == Kind::Array; }
    static size_t arraySize(const Node& n) { return n.head().size; }
    template <class Fn>
    static void forEachElement(const Node& n, Fn&& fn) {
        const MsgpackHead h = n.head();
        size_t pos = h.body;
        for (uint64_t i = 0; i < h.size; ++i) {
            fn(size_t{i}, Node{n.bytes, pos});
            pos = SkipMsgpackValue(n.bytes, pos);
        }
    }
    static bool isMap(const Node& n) { return n.head().kind == Kind::Map; }
    static size_t mapSize(const Node& n) { return n.head().size; }
    template <class Fn>
    static void forEachEntry(const Node& n, Fn&& fn) {
        const MsgpackHead h = n.head();
        size_t pos = h.body;
        for (uint64_t i = 0; i < h.size; ++i) {
            const size_t value = SkipMsgpackValue(n.bytes, pos);
            fn(Node{n.bytes, pos}, Node{n.bytes, value});
            pos = SkipMsgpackValue(n.bytes, value);
        }
    }
    static bool keyName(const Key& k, std::string_view& out) {
        const MsgpackHead h = k.head();
        if (h.kind != Kind::Str) {
            return false;
        }
        out = std::string_view(k.bytes.data() + h.body, h.size);
        return true;
    }
    static walk::IntRead keyInteger(const Key& k, int64_t& out) { return getInteger(k, out); }
    static std::string keyText(const Key& k, int64_t parsed) {
        (void)k;
        return std::to_string(parsed);
    }
    static void getGrid(const Node& n, MapJiLu& out) {
        const MsgpackHead h = n.head();
        if (h.kind != Kind::Bin) {
            throw DecodeError("expected the cleared-floor grid as bin, found " + typeName(n));
        }
        auto& cells = out.cells();
        if (h.size != cells.size()) {
            throw DecodeError("expected " + std::to_string(cells.size()) + " bytes, found " +
                              std::to_string(h.size));
        }
        for (size_t i = 0; i < cells.size(); ++i) {
            cells[i] = n.bytes[h.body + i] != 0 ? 1 : 0;
        }
    }
};

}  // namespace codec

// The MessagePack bytes of a record.
template <class T>
std::vector<char> encodeMsgpack(const T& record, size_t reserve = 0) {
    std::vector<char> out;
    // Only saves reallocations; the vector still grows past a reserve that is too small.
    out.reserve(reserve);
    codec::Encoder(out).value(record);
    return out;
}

// Reads a record from MessagePack bytes. Throws DecodeError on anything that
// does not fit, malformed bytes included.
template <class T>
T decodeMsgpack(std::span<const char> bytes) {
    CountMsgpackValues(bytes, DecodeLimits::kValues);
    ValidateMsgpack(bytes, {DecodeLimits::kArray, DecodeLimits::kMap, DecodeLimits::kStr,
                            DecodeLimits::kBin, DecodeLimits::kExt, DecodeLimits::kDepth});
    T record{};
    walk::read<codec::MsgpackSource>(codec::MsgpackSource::Node{bytes, 0}, record);
    return record;
}

}  // namespace kelvora
