/*
 * Turns JSON pointer text into unescaped tokens and back, and reads a token as an array position.
 * The lookup in RecordPointer.h splits a pointer once, walks the tokens, and rebuilds the tail
 * only for values it writes out whole.
 */
#include "core/json/RecordPointer.h"

namespace kelvora::json_detail {

std::optional<std::vector<std::string>> pointerTokens(std::string_view pointer) {
    std::vector<std::string> tokens;
    if (pointer.empty()) {
        return tokens;
    }
    if (pointer.front() != '/') {
        return std::nullopt;
    }
    // The first character is known to be '/', so a token exists before anything is appended.
    // "/a~1b//c" gives "a/b", an empty token and "c".
    for (size_t i = 0; i < pointer.size(); ++i) {
        const char c = pointer[i];
        if (c == '/') {
            tokens.emplace_back();
        } else if (c == '~') {
            if (i + 1 == pointer.size() || (pointer[i + 1] != '0' && pointer[i + 1] != '1')) {
                return std::nullopt;
            }
            // Unescaping in a single pass matters: "~01" becomes "~1" and is not unescaped again
            // to '/'.
            tokens.back().push_back(pointer[++i] == '0' ? '~' : '/');
        } else {
            tokens.back().push_back(c);
        }
    }
    return tokens;
}

std::optional<size_t> pointerIndex(const std::string& token) {
    // "0" is accepted, "01" is not.
    if (token.empty() || (token.size() > 1 && token.front() == '0')) {
        return std::nullopt;
    }
    size_t index = 0;
    const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), index);
    if (ec != std::errc() || end != token.data() + token.size()) {
        return std::nullopt;
    }
    return index;
}

std::string pointerText(const std::vector<std::string>& tokens, size_t from) {
    std::string text;
    for (size_t i = from; i < tokens.size(); ++i) {
        text.push_back('/');
        for (const char c : tokens[i]) {
            if (c == '~') {
                text += "~0";
            } else if (c == '/') {
                text += "~1";
            } else {
                text.push_back(c);
            }
        }
    }
    return text;
}

}  // namespace kelvora::json_detail
