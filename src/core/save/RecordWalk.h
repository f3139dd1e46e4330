/*
 * Fills records by recursion: read() picks a branch at compile time from the target's type, checks
 * the node's kind through the Source, and calls itself for elements, map values and fields. In a
 * record, a stored key goes through findField() to an index and through readFieldAt() back into
 * read(). An error is thrown at the innermost value and gains an index, key or field name at the
 * levels it passes on the way out. A failed read can leave the target partly filled.
 */
#pragma once

// Reads a record tree out of a parsed document (MessagePack or JSON), driven
// by the records' fields(). A Source adapts the document kind; the rules for
// what fits where live here once: missing fields keep the record's default,
// unknown fields are skipped, anything else that does not fit is a
// DecodeError naming the field.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "core/Fields.h"
#include "core/OrderedMap.h"
#include "core/records/Resources.h"
#include "core/save/DecodeError.h"
#include "engine/DateTime.h"

namespace kelvora::walk {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
struct IsVector : std::false_type {};
// Also matches a vector of shared pointers, so read() has to test IsPieceList before IsVector.
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

// A list of shared pieces (equipment): stored as a plain list of records.
template <class T>
struct IsPieceList : std::false_type {};
template <class T>
struct IsPieceList<std::vector<std::shared_ptr<T>>> : std::true_type {};

template <class T>
struct IsIntMap : std::false_type {};
template <class V>
struct IsIntMap<OrderedMap<int32_t, V>> : std::true_type {};

// Depends on the template argument, so the static_assert using it fires only when read() is
// instantiated for a type no branch takes.
template <class>
inline constexpr bool kUnsupported = false;

// Room to reserve for `count` stored elements. A forged count of cheap
// elements (nils) must not buy a large default record for each one before
// the first of them fails, so at most 1 MiB is taken ahead; past that the
// container grows as elements actually read.
template <class Element>
size_t reserveFor(size_t count) {
    // For a 1024-byte element and a count of 1,000,000 this gives 1025; a count of 10 stays 10.
    // The +1 keeps room for one element even when a single one is larger than 1 MiB.
    return std::min(count, size_t{1 << 20} / sizeof(Element) + 1);
}

enum class IntRead { Ok, NotInteger, OutOfRange };

// The names come in the order of T::fields(), so an index into this array is also the index
// readFieldAt() expects.
template <class T>
constexpr auto fieldNames() {
    return std::apply(
        [](const auto&... f) { return std::array<std::string_view, sizeof...(f)>{f.name...}; },
        T::fields());
}

// Position of a field by name; `hint` (the position after the last match) is
// tried first, since stored maps keep the declaration order.
template <class T>
size_t findField(std::string_view name, size_t hint) {
    static constexpr auto names = fieldNames<T>();
    // The bound is needed because the hint is one past the last field after that field has
    // matched.
    if (hint < names.size() && names[hint] == name) {
        return hint;
    }
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) {
            return i;
        }
    }
    // No match is reported as the field count, which the caller compares with fieldCount<T>().
    return names.size();
}

// Source can't be deduced from Source::Node, so callers name it explicitly.
template <class Source>
[[noreturn]] void mismatch(std::string_view expected, const typename Source::Node& n) {
    throw DecodeError("expected " + std::string(expected) + ", found " + Source::typeName(n));
}

// Declared ahead because readFieldAt() and read() call each other.
template <class Source, class T>
void read(const typename Source::Node& n, T& out);

template <class Source>
int64_t readInteger(const typename Source::Node& n, int64_t lo, int64_t hi, std::string_view what) {
    int64_t v = 0;
    const IntRead r = Source::getInteger(n, v);
    if (r == IntRead::NotInteger) {
        mismatch<Source>(what, n);
    }
    // The source's own OutOfRange is tested first, since v need not hold the stored number then.
    // For an int32, a stored 3000000000 is an integer but above hi, so it ends here and not as a
    // mismatch.
    if (r == IntRead::OutOfRange || v < lo || v > hi) {
        throw DecodeError(std::string(what) + " out of range");
    }
    return v;
}

// Turns a run-time index into a member known at compile time: the fold visits the fields in order
// and only the one whose turn equals index is read. With index 2, the first two compare 0 and 1
// and do nothing, the third is read, and later ones no longer match. An index equal to the field
// count leaves the record untouched.
template <class Source, class T>
void readFieldAt(size_t index, const typename Source::Node& n, T& record) {
    size_t i = 0;
    std::apply(
        [&](const auto&... f) {
            (
                [&] {
                    if (i++ == index) {
                        try {
                            read<Source>(n, record.*(f.member));
                        } catch (DecodeError& e) {
                            // Caught by reference and rethrown with a bare throw, so the outer
                            // levels extend this same error object.
                            e.prependField(f.name);
                            throw;
                        }
                    }
                }(),
                ...);
        },
        T::fields());
}

template <class Source, class T>
void read(const typename Source::Node& n, T& out) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!Source::getBool(n, out)) {
            mismatch<Source>("a bool", n);
        }
    } else if constexpr (std::is_same_v<T, int32_t>) {
        out = static_cast<int32_t>(readInteger<Source>(n, INT32_MIN, INT32_MAX, "an int32"));
    } else if constexpr (std::is_same_v<T, int64_t>) {
        out = readInteger<Source>(n, INT64_MIN, INT64_MAX, "an int64");
    } else if constexpr (std::is_same_v<T, float>) {
        double d = 0;
        if (!Source::getNumber(n, d)) {
            mismatch<Source>("a number", n);
        }
        // Converting a finite double beyond the float range is undefined, so 1e39 is refused
        // before the cast. Infinities and NaN have float forms and pass through.
        if (std::isfinite(d) &&
            std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) {
            throw DecodeError("number out of float range");
        }
        out = static_cast<float>(d);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!Source::getString(n, out)) {
            mismatch<Source>("a string", n);
        }
    } else if constexpr (std::is_same_v<T, DateTime>) {
        int64_t ticks = 0;
        const IntRead r = Source::getInteger(n, ticks);
        // A date-time has two stored forms: an integer is taken as ticks, and anything else is
        // offered to getTimeText(), which fills out itself.
        if (r == IntRead::NotInteger) {
            if (!Source::getTimeText(n, out)) {
                mismatch<Source>("a date-time", n);
            }
            return;
        }
        if (r == IntRead::OutOfRange || ticks < 0 || ticks > DateTime::kMaxTicks) {
            throw DecodeError("date-time out of range");
        }
        out = DateTime::fromTicks(ticks);
    } else if constexpr (std::is_same_v<T, MapJiLu>) {
        // The source handles this type entirely; no result is checked here, so a misfit can only
        // surface as an exception from getGrid().
        Source::getGrid(n, out);
    } else if constexpr (IsOptional<T>::value) {
        if (Source::isNil(n)) {
            out.reset();
        } else {
            // emplace() starts from a fresh default value, so fields missing from the stored
            // record don't keep what the optional held before.
            read<Source>(n, out.emplace());
        }
    } else if constexpr (IsPieceList<T>::value) {
        if (!Source::isArray(n)) {
            mismatch<Source>("a list", n);
        }
        // The stored list replaces a default list instead of being appended to it.
        out.clear();
        out.reserve(reserveFor<typename T::value_type>(Source::arraySize(n)));
        Source::forEachElement(n, [&](size_t i, const typename Source::Node& e) {
            // A hole in a list of pieces carries nothing worth keeping.
            if (Source::isNil(e)) {
                return;
            }
            auto piece = std::make_shared<typename T::value_type::element_type>();
            try {
                read<Source>(e, *piece);
            } catch (DecodeError& err) {
                // The index is the stored position, holes included: in a list of a nil and then a
                // bad record, the error names 1 although out is still empty.
                err.prependIndex(i);
                throw;
            }
            // Added only after a complete read, so this branch puts neither null nor half-read
            // pieces in the list.
            out.push_back(std::move(piece));
        });
    } else if constexpr (IsVector<T>::value) {
        if (!Source::isArray(n)) {
            mismatch<Source>("a list", n);
        }
        out.clear();
        out.reserve(reserveFor<typename T::value_type>(Source::arraySize(n)));
        Source::forEachElement(n, [&](size_t i, const typename Source::Node& e) {
            try {
                // std::vector<bool> hands out proxies and not bool references, so the value is
                // read into a local first.
                if constexpr (std::is_same_v<T, std::vector<bool>>) {
                    bool b = false;
                    read<Source>(e, b);
                    out.push_back(b);
                } else {
                    read<Source>(e, out.emplace_back());
                }
            } catch (DecodeError& err) {
                err.prependIndex(i);
                throw;
            }
        });
    } else if constexpr (IsSharedPtr<T>::value) {
        if (Source::isNil(n)) {
            out.reset();
        } else {
            // A new object is made instead of writing through the old pointer, which other owners
            // may share.
            out = std::make_shared<typename T::element_type>();
            read<Source>(n, *out);
        }
    } else if constexpr (IsIntMap<T>::value) {
        if (!Source::isMap(n)) {
            mismatch<Source>("a map", n);
        }
        out.clear();
        out.reserve(reserveFor<typename T::value_type>(Source::mapSize(n)));
        Source::forEachEntry(n, [&](const typename Source::Key& k, const typename Source::Node& v) {
            int64_t key = 0;
            const IntRead r = Source::keyInteger(k, key);
            if (r == IntRead::NotInteger) {
                throw DecodeError("expected an integer key");
            }
            if (r == IntRead::OutOfRange || key < INT32_MIN || key > INT32_MAX) {
                throw DecodeError("key out of int32 range");
            }
            const auto id = static_cast<int32_t>(key);
            // Checked before the value is read: a repeated key is an error, neither overwriting
            // the first entry nor being dropped.
            if (out.contains(id)) {
                DecodeError err("second entry under the same key");
                err.prependKey(Source::keyText(k, key));
                throw err;
            }
            // Value-initialised, so a plain number starts at zero and a record at its defaults.
            typename T::value_type::second_type entry{};
            try {
                read<Source>(v, entry);
            } catch (DecodeError& err) {
                err.prependKey(Source::keyText(k, key));
                throw;
            }
            out.add(id, std::move(entry));
        });
    } else if constexpr (HasFields<T>) {
        if (!Source::isMap(n)) {
            mismatch<Source>("a record", n);
        }
        // The record isn't reset first: a field absent from the map keeps whatever out held on
        // entry.
        size_t hint = 0;
        Source::forEachEntry(n, [&](const typename Source::Key& k, const typename Source::Node& v) {
            std::string_view name;
            if (!Source::keyName(k, name)) {
                throw DecodeError("expected field names as keys");
            }
            const size_t index = findField<T>(name, hint);
            if (index == fieldCount<T>()) {
                return;  // written by a newer build
            }
            readFieldAt<Source>(index, v, out);
            // An unknown name returns before this line, so the hint still points at the next
            // expected field after it.
            hint = index + 1;
        });
    } else {
        static_assert(kUnsupported<T>, "no stored form for this type");
    }
}

}  // namespace kelvora::walk
