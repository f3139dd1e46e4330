#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace kelvora {

// The device's key-value preference store.
class Preferences {
  public:
    virtual ~Preferences() = default;
    virtual std::optional<std::string> getString(const std::string& key) const = 0;
    virtual void setString(const std::string& key, const std::string& value) = 0;
    virtual void deleteAll() = 0;
    virtual bool empty() const = 0;

    int getInt(const std::string& key, int fallback) const;
    void setInt(const std::string& key, int value);
};

class MemoryPreferences : public Preferences {
  public:
    std::optional<std::string> getString(const std::string& key) const override;
    void setString(const std::string& key, const std::string& value) override;
    void deleteAll() override;
    bool empty() const override { return values_.empty(); }

  protected:
    std::map<std::string, std::string> values_;
};

// Preferences kept as a small JSON file, written whenever a value changes. An
// unreadable file is treated as empty (preferences hold nothing precious).
class FilePreferences final : public MemoryPreferences {
  public:
    explicit FilePreferences(std::filesystem::path file);
    void setString(const std::string& key, const std::string& value) override;
    void deleteAll() override;

  private:
    void write() const;
    std::filesystem::path file_;
};

}  // namespace kelvora
