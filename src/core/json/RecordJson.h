/*
 * Turns records and panel views into JSON and reads records back from it. Writing is one recursive
 * template that picks the JSON shape at compile time from the static type and descends through
 * lists, maps and field lists. Reading hands the generic walk::read a static adapter that answers
 * its questions about a JSON node, and the walk fills a default-built record. Neither direction
 * keeps state between calls, and a value that does not fit is reported by throwing DecodeError.
 */
#pragma once

// JSON form of the records, walked through the same field lists as the save.
// Records are objects in field order, the codex an object keyed by monster id
// in its own order, date-times their ticks (a "YYYY-MM-DDTHH:MM:SS" text is
// accepted too), the cleared-floor grid the list of its cleared
// [map, area, nanDu] cells.

#include <nlohmann/json.hpp>

#include <array>
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/save/RecordWalk.h"

namespace kelvora {

// Ordered, so fields read in stored order and the codex keeps its order.
using RecordJson = nlohmann::ordered_json;

namespace json_detail {

// Matches std::array exactly. The writer consults it in the View form alone, so a std::array
// member in a record does not compile.
template <class T>
struct IsArray : std::false_type {};
template <class T, size_t N>
struct IsArray<std::array<T, N>> : std::true_type {};

// How a walk writes: records as the save holds them (an empty optional is a
// null); panel views as the window reads them (one that is empty is left
// out, and any number type is a number).
enum class Form { Record, View };

// The order of the branches matters: the exact types and the special lists are tested before the
// general list and field-list cases, and the first match wins. Json decides the key order of every
// object built below, so it is passed unchanged through each recursive call.
template <class Json, Form form, class T>
Json write(const T& v) {
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int32_t> ||
                  std::is_same_v<T, int64_t> || std::is_same_v<T, std::string>) {
        return Json(v);
    } else if constexpr (std::is_same_v<T, float>) {
        // Widening to double is exact, so the text shows the float's real value: 0.1f prints as
        // 0.10000000149011612.
        return Json(static_cast<double>(v));
    } else if constexpr (form == Form::View && std::is_arithmetic_v<T>) {
        return Json(v);
    } else if constexpr (std::is_same_v<T, DateTime>) {
        return Json(v.ticks());
    } else if constexpr (std::is_same_v<T, MapJiLu>) {
        // Starts as an array so that a grid with nothing cleared gives [] and not null. Cells come
        // out by map, then area, then nanDu; a cleared map 2, area 5, nanDu 0 becomes [2,5,0].
        Json cells = Json::array();
        for (int m = 0; m < MapJiLu::kMaps; ++m) {
            for (int a = 0; a < MapJiLu::kAreas; ++a) {
                for (int d = 0; d < MapJiLu::kNanDus; ++d) {
                    if (v.get(m, a, d)) {
                        cells.push_back(Json::array({m, a, d}));
                    }
                }
            }
        }
        return cells;
    } else if constexpr (walk::IsOptional<T>::value || walk::IsSharedPtr<T>::value) {
        // A null shared pointer ends up here in both forms. An empty optional field of a view does
        // not, because the field walk below has already skipped it.
        return v ? write<Json, form>(*v) : Json(nullptr);
    } else if constexpr (std::is_same_v<T, std::vector<bool>>) {
        // std::vector<bool> yields proxy objects, so each element is copied into a real bool
        // before it is pushed.
        Json list = Json::array();
        for (const bool b : v) {
            list.push_back(b);
        }
        return list;
    } else if constexpr (walk::IsPieceList<T>::value) {
        // Empty slots are dropped, which shifts later positions: A, null, B is written as [A, B]
        // with B at index 1. The pointer lookup in RecordPointer.h counts the same way, so the two
        // must change together.
        Json list = Json::array();
        for (const auto& p : v) {
            if (p) {
                list.push_back(write<Json, form>(*p));
            }
        }
        return list;
    } else if constexpr (walk::IsVector<T>::value || (form == Form::View && IsArray<T>::value)) {
        Json list = Json::array();
        for (const auto& e : v) {
            list.push_back(write<Json, form>(e));
        }
        return list;
    } else if constexpr (walk::IsIntMap<T>::value) {
        // Keys become decimal text. With the ordered Json they stay in the map's own order; a
        // plain nlohmann::json would sort them as text, putting "10" before "9".
        Json object = Json::object();
        for (const auto& [key, entry] : v) {
            object[std::to_string(key)] = write<Json, form>(entry);
        }
        return object;
    } else if constexpr (HasFields<T>) {
        Json object = Json::object();
        forEachField(v, [&](std::string_view name, const auto& member) {
            if constexpr (form == Form::View &&
                          walk::IsOptional<std::remove_cvref_t<decltype(member)>>::value) {
                if (!member) {
                    return;
                }
            }
            object[std::string(name)] = write<Json, form>(member);
        });
        return object;
    } else {
        static_assert(walk::kUnsupported<T>, "no JSON form for this type");
    }
}

template <class T>
RecordJson write(const T& v) {
    return write<RecordJson, Form::Record>(v);
}

// Offers the same set of functions as the MessagePack source, so one reader serves both formats.
// The value getters for bool, integer, number and string leave out untouched when the node has
// another type.
struct JsonSource {
    using Node = RecordJson;
    using Key = std::string;

    static bool isNil(const Node& n) { return n.is_null(); }
    static std::string typeName(const Node& n) { return n.type_name(); }
    static bool getBool(const Node& n, bool& out) {
        if (!n.is_boolean()) {
            return false;
        }
        out = n.get<bool>();
        return true;
    }
    static walk::IntRead getInteger(const Node& n, int64_t& out) {
        // Must come before the signed test, since is_number_integer is also true for unsigned
        // values. 9223372036854775808 is reported as OutOfRange here; read as int64_t it would
        // wrap to a negative number.
        if (n.is_number_unsigned()) {
            const auto u = n.get<uint64_t>();
            if (u > static_cast<uint64_t>(INT64_MAX)) {
                return walk::IntRead::OutOfRange;
            }
            out = static_cast<int64_t>(u);
            return walk::IntRead::Ok;
        }
        if (n.is_number_integer()) {
            out = n.get<int64_t>();
            return walk::IntRead::Ok;
        }
        return walk::IntRead::NotInteger;
    }
    // Integers count as numbers too, so 3 is as good as 3.0. The reverse does not hold: getInteger
    // refuses 3.0.
    static bool getNumber(const Node& n, double& out) {
        if (!n.is_number()) {
            return false;
        }
        out = n.get<double>();
        return true;
    }
    static bool getString(const Node& n, std::string& out) {
        if (!n.is_string()) {
            return false;
        }
        out = n.get<std::string>();
        return true;
    }
    // Returning false means only that the node is no text. Text that does not parse throws
    // instead, so a misspelt date is reported with its content.
    static bool getTimeText(const Node& n, DateTime& out) {
        if (!n.is_string()) {
            return false;
        }
        const auto parsed = DateTime::parse(n.get_ref<const std::string&>());
        if (!parsed) {
            throw DecodeError("not a date-time: \"" + n.get<std::string>() + "\"");
        }
        out = *parsed;
        return true;
    }
    static bool isArray(const Node& n) { return n.is_array(); }
    static size_t arraySize(const Node& n) { return n.size(); }
    template <class Fn>
    static void forEachElement(const Node& n, Fn&& fn) {
        for (size_t i = 0; i < n.size(); ++i) {
            fn(i, n[i]);
        }
    }
    static bool isMap(const Node& n) { return n.is_object(); }
    static size_t mapSize(const Node& n) { return n.size(); }
    template <class Fn>
    static void forEachEntry(const Node& n, Fn&& fn) {
        for (auto it = n.begin(); it != n.end(); ++it) {
            fn(it.key(), it.value());
        }
    }
    // The view points into the key itself and must not outlive it.
    static bool keyName(const Key& k, std::string_view& out) {
        out = k;
        return true;
    }
    static walk::IntRead keyInteger(const Key& k, int64_t& out) {
        // from_chars stops at the first character that is no digit, so "12x" parses as 12 and is
        // refused only by the comparison of end below. Leading zeros pass: "007" reads as 7.
        const auto [end, ec] = std::from_chars(k.data(), k.data() + k.size(), out);
        if (ec == std::errc::result_out_of_range) {
            return walk::IntRead::OutOfRange;
        }
        if (ec != std::errc() || end != k.data() + k.size() || k.empty()) {
            return walk::IntRead::NotInteger;
        }
        return walk::IntRead::Ok;
    }
    static std::string keyText(const Key& k, int64_t) { return k; }
    static void getGrid(const Node& n, MapJiLu& out) {
        if (!n.is_array()) {
            throw DecodeError("expected the list of cleared [map, area, nanDu] cells, found " +
                              typeName(n));
        }
        // Clears the grid first, so the result holds just the listed cells and nothing from
        // before. A cell listed twice is simply set twice.
        out = MapJiLu{};
        for (size_t i = 0; i < n.size(); ++i) {
            const Node& cell = n[i];
            // The -1 fails the range check below, so a wrong shape or a non-integer coordinate
            // needs no error path of its own: [1,2,"x"] leaves 1, 2, -1.
            int64_t at[3] = {-1, -1, -1};
            const bool triple = cell.is_array() && cell.size() == 3;
            for (size_t k = 0; triple && k < 3; ++k) {
                if (getInteger(cell[k], at[k]) != walk::IntRead::Ok) {
                    at[k] = -1;
                }
            }
            // Compared as int64_t, before the casts to int: 4294967296 would otherwise narrow to 0
            // and mark a wrong cell.
            const bool ok = triple && at[0] >= 0 && at[0] < MapJiLu::kMaps && at[1] >= 0 &&
                            at[1] < MapJiLu::kAreas && at[2] >= 0 && at[2] < MapJiLu::kNanDus;
            if (!ok) {
                DecodeError err("expected [map 0…20, area 0…50, nanDu 0…8], found " + cell.dump());
                err.prependIndex(i);
                throw err;
            }
            out.set(static_cast<int>(at[0]), static_cast<int>(at[1]), static_cast<int>(at[2]),
                    true);
        }
    }
};

}  // namespace json_detail

template <class T>
RecordJson recordToJson(const T& record) {
    return json_detail::write(record);
}

// Throws DecodeError naming the field that does not fit.
template <class T>
T recordFromJson(const RecordJson& json) {
    // Fields the JSON leaves out keep the values set here. If the read throws, this half-filled
    // record is discarded and the caller receives nothing.
    T record{};
    walk::read<json_detail::JsonSource>(json, record);
    return record;
}

}  // namespace kelvora
