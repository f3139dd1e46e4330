#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/SceneObject.h"

namespace kelvora {

enum class BuffType : int32_t { Buff = 0, Debuff = 1, None = 2 };

// What a repeated application of a buff class does to the one already there.
enum class ConflictResolution : int32_t { combine = 0, separate = 1, cover = 2 };

// A misuse of the buff machinery (a programming error, never a game path).
class BuffError : public std::logic_error {
  public:
    using std::logic_error::logic_error;
};

// A timed status effect on a fighter. Properties validate in their setters;
// the registry (BuffManager) drives the hooks. Owner and provider are held
// weakly so a freed fighter never dangles.
class BuffManager;

// A word from a provider name that equal names share: its length and last
// eight bytes (monsters of a group differ in their number at the end).
// Names with different words differ; equal words still need the names
// compared.
inline uint64_t ProviderKey(std::string_view name) {
    uint64_t key = 0;
    if (name.size() >= sizeof key) {
        std::memcpy(&key, name.data() + name.size() - sizeof key, sizeof key);
    } else if (!name.empty()) {
        std::memcpy(&key, name.data(), name.size());
    }
    return key ^ (static_cast<uint64_t>(name.size()) * 0x9E3779B97F4A7C15ULL);
}

class BuffBase {
  public:
    BuffBase() = default;
    virtual ~BuffBase() = default;
    BuffBase(const BuffBase&) = delete;
    BuffBase& operator=(const BuffBase&) = delete;

    SceneObjectPtr Owner() const { return owner_.lock(); }
    SceneObjectPtr Provider() const { return provider_.lock(); }
    // Set once by Initialize; the registry relies on it not changing.
    const std::string& ProviderName() const { return providerName_; }
    uint64_t ProviderNameKey() const { return providerKey_; }
    int32_t X() const { return x_; }
    float MaxDuration() const { return maxDuration_; }
    float TimeScale() const { return timeScale_; }
    int32_t MaxLevel() const { return maxLevel_; }
    // Named Get… because the property and its type share a name.
    BuffType GetBuffType() const { return buffType_; }
    ConflictResolution GetConflictResolution() const { return conflictResolution_; }
    bool Dispellable() const { return dispellable_; }
    const std::string& Name() const { return name_; }
    const std::string& Description() const { return description_; }
    const std::string& IconPath() const { return iconPath_; }
    int32_t Demotion() const { return demotion_; }
    int32_t CurrentLevel() const { return currentLevel_; }
    float ResidualDuration() const { return residualDuration_; }
    bool Initialized() const { return initialized_; }

    void SetTimeScale(float value);
    // Clamps to [0, MaxLevel] and calls OnLevelChange(change) before storing,
    // also when the change is 0.
    void SetCurrentLevel(int32_t value);
    void SetResidualDuration(float value);

    virtual void OnGet() {}
    virtual void OnLost() {}
    // Every 0.1 s of game time while the level is at least 1.
    virtual void OnTick() {}
    virtual void OnLevelChange(int32_t /*change*/) {}
    // Binds the buff once; overrides call this first, then set their own
    // properties. A missing provider name is std::nullopt.
    virtual void Initialize(const SceneObjectPtr& owner, const SceneObjectPtr& provider,
                            std::optional<std::string> providerName, int32_t x);

  protected:
    void SetOwner(const SceneObjectPtr& value) { owner_ = value; }
    void SetProvider(const SceneObjectPtr& value) { provider_ = value; }
    void SetX(int32_t value) { x_ = value; }
    void SetMaxDuration(float value);
    void SetMaxLevel(int32_t value);
    void SetBuffType(BuffType value) { buffType_ = value; }
    void SetConflictResolution(ConflictResolution value) { conflictResolution_ = value; }
    void SetDispellable(bool value) { dispellable_ = value; }
    void SetName(std::string value) { name_ = std::move(value); }
    void SetDescription(std::string value) { description_ = std::move(value); }
    void SetIconPath(std::string value) { iconPath_ = std::move(value); }
    // Clamped to [0, MaxLevel] with the MaxLevel of the moment.
    void SetDemotion(int32_t value);

  private:
    friend class BuffManager;

    SceneObjectRef owner_;
    SceneObjectRef provider_;
    std::string providerName_;
    uint64_t providerKey_ = 0;  // the key of the empty name
    int32_t x_ = 0;
    float maxDuration_ = 3;
    float timeScale_ = 1;
    int32_t maxLevel_ = 1;
    BuffType buffType_ = BuffType::None;
    ConflictResolution conflictResolution_ = ConflictResolution::cover;
    bool dispellable_ = true;
    std::string name_ = "默认名称";
    std::string description_ = "这个Buff没有介绍";
    std::string iconPath_;
    int32_t demotion_ = 1;
    int32_t currentLevel_ = 0;
    float residualDuration_ = 3;
    bool initialized_ = false;
    // The registry's per-kind index this buff sits in; -1 for none.
    int8_t kindSlot_ = -1;
};

using BuffPtr = std::shared_ptr<BuffBase>;

}  // namespace kelvora
