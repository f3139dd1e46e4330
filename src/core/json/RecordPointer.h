#pragma once

// One value of a record by JSON pointer, without writing the whole record as
// JSON first: the walk follows the pointer through the field lists and writes
// only the value it lands on. The answer is the one recordToJson(record).at()
// gives, so a bot reading twenty values an hour pays for twenty values.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/json/RecordJson.h"

namespace kelvora {

namespace json_detail {

// The pointer's reference tokens, unescaped (~1 is '/', ~0 is '~'); nullopt
// when the text is not a pointer.
std::optional<std::vector<std::string>> pointerTokens(std::string_view pointer);

// An array position as JSON pointers spell it: digits, no leading zero.
std::optional<size_t> pointerIndex(const std::string& token);

// The tokens from `from` on, as a pointer again.
std::string pointerText(const std::vector<std::string>& tokens, size_t from);

template <class T>
std::optional<RecordJson> at(const T& v, const std::vector<std::string>& tokens, size_t i) {
    if (i == tokens.size()) {
        return write(v);
    }
    const std::string& token = tokens[i];
    if constexpr (walk::IsOptional<T>::value || walk::IsSharedPtr<T>::value) {
        if (!v) {
            return std::nullopt;  // null holds nothing
        }
        return at(*v, tokens, i);
    } else if constexpr (walk::IsPieceList<T>::value) {
        const auto index = pointerIndex(token);
        if (!index) {
            return std::nullopt;
        }
        // The JSON form leaves out empty slots; count as it does.
        size_t seen = 0;
        for (const auto& piece : v) {
            if (piece && seen++ == *index) {
                return at(*piece, tokens, i + 1);
            }
        }
        return std::nullopt;
    } else if constexpr (walk::IsVector<T>::value && !std::is_same_v<T, std::vector<bool>>) {
        const auto index = pointerIndex(token);
        if (!index || *index >= v.size()) {
            return std::nullopt;
        }
        return at(v[*index], tokens, i + 1);
    } else if constexpr (walk::IsIntMap<T>::value) {
        int64_t key = 0;
        if (JsonSource::keyInteger(token, key) != walk::IntRead::Ok ||
            std::to_string(key) != token || key < INT32_MIN || key > INT32_MAX) {
            return std::nullopt;
        }
        const auto* entry = v.find(static_cast<int32_t>(key));
        return entry == nullptr ? std::nullopt : at(*entry, tokens, i + 1);
    } else if constexpr (HasFields<T>) {
        std::optional<RecordJson> found;
        bool matched = false;
        forEachField(v, [&](std::string_view name, const auto& member) {
            if (!matched && name == token) {
                matched = true;
                found = at(member, tokens, i + 1);
            }
        });
        return found;
    } else {
        // Scalars, the cleared-floor grid and flag lists are small: write them
        // and look the rest of the pointer up in that.
        const RecordJson whole = write(v);
        const auto rest = RecordJson::json_pointer(pointerText(tokens, i));
        if (!whole.contains(rest)) {
            return std::nullopt;
        }
        return whole.at(rest);
    }
}

}  // namespace json_detail

// The value at `pointer` in the JSON form of `record`, or nullopt when that
// form has nothing there. Throws std::invalid_argument when `pointer` is not
// a JSON pointer.
template <class T>
std::optional<RecordJson> recordAtPointer(const T& record, std::string_view pointer) {
    const auto tokens = json_detail::pointerTokens(pointer);
    if (!tokens) {
        throw std::invalid_argument("not a JSON pointer: \"" + std::string(pointer) + "\"");
    }
    return json_detail::at(record, *tokens, 0);
}

}  // namespace kelvora
