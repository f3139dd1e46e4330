/*
 * Turns the build settings file into a BuildSettings value and tells which settings a feature
 * still lacks. The path is chosen first, beside the program or from the build; loadBuildSettings
 * reads that file and hands its text to parseBuildSettings, which fills the fields line by line
 * and then checks the shape of the final values. Problems go to the caller's warning function and
 * do not stop the parse, so the result can be partly filled; the missingFor methods are the test
 * of whether a feature can start.
 */
#include "economy/platform/BuildSettings.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <set>
#include <sstream>

#include <fmt/format.h>

#ifndef KELVORA_BUILD_SETTINGS_FILE
// Used when the build defines no path of its own. Being relative, it is resolved against the
// working directory.
#define KELVORA_BUILD_SETTINGS_FILE "config/build-settings"
#endif

namespace kelvora {
namespace {

// '\r' counts as space because the file is read in binary mode, so lines ending in "\r\n" keep it.
// The result is a view into the caller's text and lives no longer than that text.
std::string_view trim(std::string_view s) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!s.empty() && isSpace(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && isSpace(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

// Plain ASCII ranges, so the answer does not depend on the locale and a negative char is no
// problem, as it would be for std::isalnum.
bool isAlnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool isLowerAlnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

template <class Pred>
bool allOf(std::string_view s, Pred pred) {
    return std::all_of(s.begin(), s.end(), pred);
}

// The whole text must be the number: "12ab", "+5", an empty text and a value too large for Int all
// give nullopt.
template <class Int>
std::optional<Int> parseInt(std::string_view text) {
    Int value{};
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// Format checks only warn: a store may change its id formats, and a build
// with an odd value should still be able to try.
void checkShape(std::string_view key, std::string_view value, bool ok, std::string_view shape,
                const SettingsWarning& warn) {
    // An empty value means "not configured" and is left to the missingFor methods.
    if (!value.empty() && !ok) {
        warn(fmt::format("build setting {} should be {}", key, shape));
    }
}

}  // namespace

// A URL gives at most one entry, either absent or not https. The prefix test is case-sensitive.
// The gift codes also need the store's client id, so a build without a store identity lacks them
// too.
std::vector<std::string> BuildSettings::missingForGiftCode() const {
    std::vector<std::string> missing;
    if (giftCodeUrl.empty()) {
        missing.emplace_back("giftcode.url");
    } else if (giftCodeUrl.rfind("https://", 0) != 0) {
        missing.emplace_back("giftcode.url (must be https)");
    }
    if (giftCodeNonce.empty()) {
        missing.emplace_back("giftcode.nonce");
    }
    if (storeClientId.empty()) {
        missing.emplace_back("store.client_id");
    }
    return missing;
}

std::vector<std::string> BuildSettings::missingForStore() const {
    std::vector<std::string> missing;
    if (storeClientId.empty()) {
        missing.emplace_back("store.client_id");
    }
    if (storeClientToken.empty()) {
        missing.emplace_back("store.client_token");
    }
    return missing;
}

// The ids are tested for presence, not for their value, so an id of 0 counts as configured. The
// media name and the channel are optional and not reported.
std::vector<std::string> BuildSettings::missingForAds() const {
    std::vector<std::string> missing;
    if (!adMediaId) {
        missing.emplace_back("ads.media_id");
    }
    if (adMediaKey.empty()) {
        missing.emplace_back("ads.media_key");
    }
    if (!adSpaceId) {
        missing.emplace_back("ads.space_id");
    }
    return missing;
}

// Later lines win over earlier ones with the same key. The strings are copied into the result, so
// the text may be released afterwards.
BuildSettings parseBuildSettings(std::string_view text, const SettingsWarning& warn) {
    BuildSettings s;
    // Topics already warned about: a key, or "line N" for a line without '='. An unknown key
    // written three times therefore gives one warning.
    std::set<std::string, std::less<>> reported;
    const auto warnOnce = [&](const std::string& topic, const std::string& message) {
        if (reported.insert(topic).second) {
            warn(message);
        }
    };

    int lineNo = 0;
    size_t start = 0;
    // <= lets the loop see the last line when no newline ends it. After that line start is size +
    // 1, which ends the loop; an empty text makes one pass over an empty line.
    while (start <= text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = trim(text.substr(start, end - start));
        start = end + 1;
        ++lineNo;
        if (line.empty() || line.front() == '#') {
            continue;
        }
        // Split at the first '=', so "a = b=c" gives the key "a" and the value "b=c".
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            warnOnce(fmt::format("line {}", lineNo),
                     fmt::format("build settings line {} has no '=' and is ignored", lineNo));
            continue;
        }
        const std::string key(trim(line.substr(0, eq)));
        std::string_view value = trim(line.substr(eq + 1));
        // The size test also protects front() and back(), which must not be called on an empty
        // view.
        if (value.size() >= 2 && value.front() == '<' && value.back() == '>') {
            value = {};
        }
        // Int follows from the target, so an id too large for its field is reported as not a whole
        // number. An empty or unreadable value leaves the target unset, even if an earlier line
        // had set it.
        const auto number = [&]<class Int>(std::optional<Int>& target) {
            if (value.empty()) {
                target.reset();
                return;
            }
            target = parseInt<Int>(value);
            if (!target) {
                warnOnce(key, fmt::format("build setting {} is not a whole number", key));
            }
        };
        // Parses into a temporary so that a bad value cannot disturb the target: 0, -5, "abc" or
        // nothing leaves the default, or an earlier valid line's value, in place. An empty value
        // does so without a warning.
        const auto positive = [&](int32_t& target) {
            std::optional<int32_t> parsed;
            number(parsed);
            if (parsed && *parsed > 0) {
                target = *parsed;
            } else if (parsed) {
                warnOnce(key, fmt::format("build setting {} must be positive", key));
            }
        };

        if (key == "store.client_id") {
            s.storeClientId = value;
        } else if (key == "store.client_token") {
            s.storeClientToken = value;
        } else if (key == "ads.media_id") {
            number(s.adMediaId);
        } else if (key == "ads.media_name") {
            s.adMediaName = value;
        } else if (key == "ads.media_key") {
            s.adMediaKey = value;
        } else if (key == "ads.space_id") {
            number(s.adSpaceId);
        } else if (key == "ads.channel") {
            s.adChannel = value;
        } else if (key == "giftcode.url") {
            s.giftCodeUrl = value;
        } else if (key == "giftcode.nonce") {
            s.giftCodeNonce = value;
        } else if (key == "giftcode.ca_file") {
            s.giftCodeCaFile = value;
        } else if (key == "cloud.url") {
            s.cloudUrl = value;
        } else if (key == "cloud.ca_file") {
            s.cloudCaFile = value;
        } else if (key == "giftcode.connect_timeout_ms") {
            positive(s.giftCodeConnectTimeoutMs);
        } else if (key == "giftcode.total_timeout_ms") {
            positive(s.giftCodeTotalTimeoutMs);
        } else if (key == "giftcode.max_response_bytes") {
            positive(s.giftCodeMaxResponseBytes);
        } else if (key.size() == 19 && key.rfind("giftcode.activity.", 0) == 0 &&
                   key.back() >= 'A' && key.back() < 'A' + static_cast<int>(kGiftActivityCount)) {
            // The prefix has 18 characters and the letter is the 19th. With 11 activities the
            // letters run from A to K, so "giftcode.activity.C" fills index 2, while L or a
            // lowercase letter falls through to the unknown keys.
            s.giftActivityIds[static_cast<size_t>(key.back() - 'A')] = value;
        } else {
            warnOnce(key, fmt::format("unknown build setting {} is ignored", key));
        }
    }

    // Checked after the loop, so a repeated key is judged by its final value and gives one shape
    // warning at most.
    checkShape("store.client_id", s.storeClientId,
               s.storeClientId.size() == 18 && allOf(s.storeClientId, isLowerAlnum),
               "18 lowercase letters or digits", warn);
    checkShape("store.client_token", s.storeClientToken, s.storeClientToken.size() == 40,
               "40 characters", warn);
    checkShape("ads.media_key", s.adMediaKey,
               s.adMediaKey.size() == 64 && allOf(s.adMediaKey, isAlnum), "64 letters or digits",
               warn);
    checkShape("giftcode.nonce", s.giftCodeNonce,
               s.giftCodeNonce.size() == 5 && allOf(s.giftCodeNonce, isAlnum),
               "5 letters or digits", warn);
    return s;
}

BuildSettings loadBuildSettings(const std::filesystem::path& file, const SettingsWarning& warn) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        warn(
            fmt::format("build settings {} not found: store, ads and gift codes are not configured",
                        file.string()));
        return {};
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parseBuildSettings(text.str(), warn);
}

// The error code overload keeps a missing or unreadable folder from throwing; it then counts as no
// file, and the built-in path is returned without checking that it exists.
std::filesystem::path defaultBuildSettingsPath(const std::filesystem::path& programDir) {
    if (!programDir.empty()) {
        const std::filesystem::path beside = programDir / "config" / "build-settings";
        std::error_code ec;
        if (std::filesystem::is_regular_file(beside, ec)) {
            return beside;
        }
    }
    return KELVORA_BUILD_SETTINGS_FILE;
}

std::filesystem::path defaultBuildSettingsPath() {
    // Not the working directory: a program started from another folder
    // would run unconfigured.
    std::error_code ec;
    // On Linux this link names the running executable. If it cannot be read, the empty path passed
    // on makes the other overload skip the search beside the program.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    return defaultBuildSettingsPath(ec ? std::filesystem::path{} : program.parent_path());
}

}  // namespace kelvora
