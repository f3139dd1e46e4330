/*
 * Keeps preferences as strings in a map and, for the file-backed store, mirrors that map to a JSON
 * object on disk. Integers travel as decimal text through the virtual getString and setString, so
 * setInt on a file store reaches the disk too. The file is read once, at construction; later reads
 * come from memory, and each change rewrites the whole file.
 */
#include "engine/Preferences.h"

#include <charconv>
#include <fstream>

#include <nlohmann/json.hpp>

namespace kelvora {

int Preferences::getInt(const std::string& key, int fallback) const {
    const auto text = getString(key);
    if (!text) {
        return fallback;
    }
    int value = fallback;
    // The whole text must be a number that fits an int: "12" gives 12, while "12x", an empty
    // string or an overflow gives the fallback.
    const auto [ptr, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
    return ec == std::errc() && ptr == text->data() + text->size() ? value : fallback;
}

void Preferences::setInt(const std::string& key, int value) {
    setString(key, std::to_string(value));
}

std::optional<std::string> MemoryPreferences::getString(const std::string& key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) {
        return std::nullopt;
    }
    return it->second;
}

void MemoryPreferences::setString(const std::string& key, const std::string& value) {
    values_[key] = value;
}

void MemoryPreferences::deleteAll() {
    values_.clear();
}

FilePreferences::FilePreferences(std::filesystem::path file) : file_(std::move(file)) {
    std::ifstream in(file_);
    if (!in) {
        return;
    }
    // With exceptions off, a parse failure yields a discarded value, which is not an object, so
    // the store starts empty.
    const auto json = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
    if (!json.is_object()) {
        return;
    }
    for (const auto& [key, value] : json.items()) {
        if (value.is_string()) {
            values_[key] = value.get<std::string>();
        }
    }
}

void FilePreferences::setString(const std::string& key, const std::string& value) {
    MemoryPreferences::setString(key, value);
    write();
}

void FilePreferences::deleteAll() {
    MemoryPreferences::deleteAll();
    write();
}

void FilePreferences::write() const {
    const nlohmann::json json(values_);
    // The text goes to a sibling file first, so the old preferences stay in place until the
    // rename.
    const auto tmp = std::filesystem::path(file_.string() + ".tmp");
    {
        std::ofstream out(tmp, std::ios::trunc);
        // The preferences hold the cloud account's secret: the owner's alone,
        // before a byte of it is written.
        std::error_code permissionsError;
        std::filesystem::permissions(
            tmp, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
            std::filesystem::perm_options::replace, permissionsError);
        out << json.dump(2);
        if (!out) {
            return;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, file_, ec);
}

}  // namespace kelvora
