#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/Fields.h"
#include "core/records/Collections.h"
#include "core/records/PlayerData.h"
#include "engine/SceneObject.h"

namespace kelvora {

class PlayerAllAttribute;
class AllMonsterData;

// Where a health bar is heading: the fill cur / max, reached over `seconds`.
struct HealthBarTarget {
    float cur = 0;
    float max = 0;
    float seconds = 0;
    bool operator==(const HealthBarTarget&) const = default;
    static constexpr auto fields() {
        return std::make_tuple(field("cur", &HealthBarTarget::cur),
                               field("max", &HealthBarTarget::max),
                               field("seconds", &HealthBarTarget::seconds));
    }
};

// A fighter's "HP<separator>maxHP" label, made when it is read: the fight
// moves it after every attack, readers look a few times a second. Reads as
// the string it shows.
class HPLabel {
  public:
    explicit HPLabel(std::string_view separator) : separator_(separator) {}
    // Numbers truncated toward zero, as the labels show them.
    void set(float cur, float max) {
        cur_ = cur;
        max_ = max;
        stale_ = true;
    }
    const std::string& str() const;
    operator const std::string&() const { return str(); }  // NOLINT(google-explicit-constructor)
    friend bool operator==(const HPLabel& label, std::string_view text) {
        return label.str() == text;
    }

  private:
    std::string_view separator_;
    float cur_ = 0;
    float max_ = 0;
    // Empty until first set.
    mutable bool stale_ = false;
    mutable std::string text_;
};

// The hero's scene object; playerData is its live combat record, rebuilt for
// every fight and never saved.
class Player : public SceneObject {
  public:
    using SceneObject::SceneObject;
    PlayerData playerData;

    // Replaces the live record. Buffs that change the record remember the
    // generation they changed, so a restoring step never lands on a record
    // rebuilt after it (a cleared buff is detached one fixed step late).
    void rebuild(PlayerData data) {
        playerData = std::move(data);
        ++generation_;
    }
    uint64_t generation() const { return generation_; }

    // Main-line attributes from the saved state.
    PlayerData& InitZhuXian(const PlayerAllAttribute& attributes);
    // Dungeon attributes from the saved state.
    PlayerData& InitFuBen(const PlayerAllAttribute& attributes);

  private:
    uint64_t generation_ = 0;
};

// A monster's scene object; monsterData is a scaled copy of its table row.
class Monster : public SceneObject {
  public:
    using SceneObject::SceneObject;
    MonsterData monsterData;
    bool isDead = false;  // the death effect was played
    float lastHP = 0;     // HP when the label was last refreshed
    HPLabel monsterHPText{"/"};
    std::string iconPath;  // "icon/" followed by the Id
    HealthBarTarget hpBar;

    void InitMonsterData(AllMonsterData& generator, int map, int area, int nanDu);
    // The object's start: picture, label and bar from the fresh record.
    void Start(float heroInterval);
    // The label and bar after a change of HP, the bar moving over the hero's
    // current attack interval.
    void RefreshLabel(float heroInterval);
};

using PlayerPtr = std::shared_ptr<Player>;
using MonsterPtr = std::shared_ptr<Monster>;

}  // namespace kelvora
