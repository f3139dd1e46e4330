#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Fields.h"

#include "engine/Controller.h"
#include "feedback/effects/FloatingTexts.h"
#include "fighters/Fighters.h"

namespace kelvora {

// A number or "Miss" rising over a dungeon portrait, with the size offset
// of its kind.
struct FuBenFloat {
    std::string text;
    std::string target;  // FuBenFight::kPlayerName or kBossName
    float sizeOffset = 0;
    bool operator==(const FuBenFloat&) const = default;
};

struct FuBenFightView {
    bool visible = false;
    // The portraits the numbers rise in, in canvas units (1080 × 1920, Y up).
    FloatRect playerRect;
    FloatRect monsterRect;
    std::string playerNameText;
    std::string playerHPText;
    HealthBarTarget playerHPBar;
    std::string monsterNameText;
    std::string monsterHPText;
    std::string monsterTuPian;  // "icon/<Id>"
    HealthBarTarget monsterHPBar;
    bool jieSuanVisible = false;
    std::string jieSuanText;
    std::string jiangLiText;
    static constexpr auto fields() {
        return std::make_tuple(field("visible", &FuBenFightView::visible),
                               field("playerRect", &FuBenFightView::playerRect),
                               field("monsterRect", &FuBenFightView::monsterRect),
                               field("playerNameText", &FuBenFightView::playerNameText),
                               field("playerHPText", &FuBenFightView::playerHPText),
                               field("playerHPBar", &FuBenFightView::playerHPBar),
                               field("monsterNameText", &FuBenFightView::monsterNameText),
                               field("monsterHPText", &FuBenFightView::monsterHPText),
                               field("monsterTuPian", &FuBenFightView::monsterTuPian),
                               field("monsterHPBar", &FuBenFightView::monsterHPBar),
                               field("jieSuanVisible", &FuBenFightView::jieSuanVisible),
                               field("jieSuanText", &FuBenFightView::jieSuanText),
                               field("jiangLiText", &FuBenFightView::jiangLiText));
    }
};

// The daily dungeon's fight: the hero against a line of bosses, one at a
// time, at a chosen difficulty that multiplies the bosses' attack and health
// by its cube. Winning pays the dungeon reward while the day's runs last.
class FuBenFight : public Controller {
  public:
    static constexpr const char* kPlayerName = "FuBenPlayer";
    // Also the provider name of every talent buff a boss puts on the hero.
    static constexpr const char* kBossName = "FuBenBoss";

    explicit FuBenFight(Scene& scene);

    void Init(const std::vector<const MonsterData*>& monsters, int32_t nanDu, int32_t fuBenId);
    void Update(float dt) override;
    void WinOrLoseJudgment();
    std::string GetReward(int32_t fuBenId, int32_t nanDu);
    // Closing the result panel and leaving the dungeon.
    void CloseJieSuan();
    void Leave();

    bool enabled() const { return enabled_; }
    bool fighting() const { return fighting_; }
    const std::vector<MonsterData>& monsterDatas() const { return _monsterDatas; }
    const MonsterData* currentMonster() const;
    const PlayerPtr& player() const { return player_; }
    const MonsterPtr& monstersGO() const { return monstersGO_; }
    const FuBenFightView& view() const { return view_; }
    // Floating texts since the last call (the newest kMaxFloats when nobody
    // asked for a while).
    static constexpr size_t kMaxFloats = 64;
    std::vector<FuBenFloat> takeFloats();
    nlohmann::json PanelJson() const;

    float sleepTime = 0.2F;
    float startsleepTime = 0;

  private:
    void InitMonsters();
    void GetMonster();
    void PlayerFightLogic(float dt);
    void MonsterFightLogic(float dt);
    void Sleep(float dt);
    void PlayerUI();
    void MonsterUI();
    void UpDateUI();
    void Float(std::string text, const char* target, float sizeOffset);
    MonsterData& Boss();

    PlayerPtr player_;
    MonsterPtr monstersGO_;
    std::vector<MonsterData> _monsters;
    std::vector<MonsterData> _monsterDatas;
    size_t current_ = 0;
    bool hasCurrent_ = false;
    bool fighting_ = false;
    bool enabled_ = false;
    int32_t _nanDu = 1;
    int32_t _fuBenId = 0;
    FuBenFightView view_;
    std::vector<FuBenFloat> floats_;
};

}  // namespace kelvora
