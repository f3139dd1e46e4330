#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvora {

// Gift activities A to K, in the order their ids are compared.
inline constexpr size_t kGiftActivityCount = 11;

// Values that belong to one build: the store, ad and gift-code identities and
// secrets. They are read at start from an untracked file, never written into
// code, the log or the save. An empty value means "not configured".
struct BuildSettings {
    std::string storeClientId;
    std::string storeClientToken;
    std::optional<int64_t> adMediaId;
    std::string adMediaName;
    std::string adMediaKey;
    std::optional<int32_t> adSpaceId;
    std::string adChannel;
    std::string giftCodeUrl;
    std::string giftCodeNonce;
    std::array<std::string, kGiftActivityCount> giftActivityIds;
    // Extra trust anchors for the gift-code service (tests use a throw-away
    // CA); empty means the system's store.
    std::string giftCodeCaFile;
    int32_t giftCodeConnectTimeoutMs = 5'000;
    int32_t giftCodeTotalTimeoutMs = 15'000;
    int32_t giftCodeMaxResponseBytes = 64 * 1024;
    // The cloud-save service: its base URL (https://host:port) and, as for
    // gift codes, an optional CA file in place of the system's store.
    std::string cloudUrl;
    std::string cloudCaFile;

    // Names of the settings a feature lacks; empty when it can run.
    std::vector<std::string> missingForGiftCode() const;
    std::vector<std::string> missingForStore() const;
    std::vector<std::string> missingForAds() const;
};

using SettingsWarning = std::function<void(std::string_view)>;

// Reads `key = value` lines; '#' starts a comment line. Values are taken as
// written after trimming; a value in angle brackets is the template's
// placeholder and counts as unset. Unknown keys and malformed lines are
// reported once each, naming the key or line, never the value.
BuildSettings parseBuildSettings(std::string_view text, const SettingsWarning& warn);

// A missing file gives empty settings (reported once): the game still runs,
// and the features that need a secret report themselves unavailable.
BuildSettings loadBuildSettings(const std::filesystem::path& file, const SettingsWarning& warn);

// config/build-settings beside the program (an installed copy) if there is
// one there, else that of the source tree this library was built from.
std::filesystem::path defaultBuildSettingsPath(const std::filesystem::path& programDir);
// The same for the running program.
std::filesystem::path defaultBuildSettingsPath();

}  // namespace kelvora
