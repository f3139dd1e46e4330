#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace kelvora {

// A stored value that does not fit the record it is read into. The path names
// the field from the root down ("playerSaveDataList[0].diTuData.curMap"); it
// is built while the error unwinds, so the happy path pays nothing for it.
class DecodeError : public std::exception {
  public:
    explicit DecodeError(std::string message) : message_(std::move(message)) { rebuild(); }

    void prependField(std::string_view name) {
        if (path_.empty() || path_.front() == '[') {
            path_.insert(0, name);
        } else {
            path_.insert(0, std::string(name) + ".");
        }
        rebuild();
    }
    void prependKey(const std::string& key) {
        const bool join = !path_.empty() && path_.front() != '[';
        path_.insert(0, "[" + key + "]" + (join ? "." : ""));
        rebuild();
    }
    void prependIndex(size_t index) { prependKey(std::to_string(index)); }

    const std::string& path() const { return path_; }
    const std::string& message() const { return message_; }
    const char* what() const noexcept override { return what_.c_str(); }

  private:
    void rebuild() { what_ = path_.empty() ? message_ : path_ + ": " + message_; }
    std::string path_;
    std::string message_;
    std::string what_;
};

// A save file that is not one we can read: short, damaged, from a newer
// build, or not a save at all. Checked before any byte reaches the decoder.
class SaveFormatError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// An intact save (its checksum holds) in a format this build does not know:
// progress of a newer build, to be kept untouched until that build returns.
class NewerSaveFormatError : public SaveFormatError {
  public:
    NewerSaveFormatError(const std::string& what, uint32_t format)
        : SaveFormatError(what), format_(format) {}
    uint32_t format() const { return format_; }

  private:
    uint32_t format_;
};

// A record the reader would refuse (a string, list or map beyond its limits),
// found before a write so the previous save stays.
class RecordLimitError : public DecodeError {
  public:
    using DecodeError::DecodeError;
};

}  // namespace kelvora
