#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Fields.h"

#include "combat/CombatLog.h"
#include "engine/Controller.h"
#include "fighters/Fighters.h"

namespace kelvora {

class BuffManager;

// One monster as the fight panel shows it.
struct FightMonsterView {
    std::string name;
    std::string hpText;
    std::string iconPath;
    HealthBarTarget hpBar;
    bool isDead = false;
    bool operator==(const FightMonsterView&) const = default;
    static constexpr auto fields() {
        return std::make_tuple(
            field("name", &FightMonsterView::name), field("hpText", &FightMonsterView::hpText),
            field("icon", &FightMonsterView::iconPath), field("hpBar", &FightMonsterView::hpBar),
            field("isDead", &FightMonsterView::isDead));
    }
};

// The fight panel's texts as its labels last showed them (the labels are
// refreshed every 0.5 s, the HP text after every monster attack).
struct FightView {
    std::string curDiDianText;
    std::string nameText;
    std::string levelMsg;
    std::string yinBiText;
    std::string jinBiText;
    std::string shenBingDianText;
    std::string playerHPText;
    HealthBarTarget playerHPSlider;
    std::string playerExpText;
    float playerExpSlider = 0;
    std::string fightText;
    bool liXianToggle = false;
    bool ziDongFightToggle = false;
    bool fighting = false;
    std::vector<FightMonsterView> monsters;
    bool operator==(const FightView&) const = default;
    static constexpr auto fields() {
        return std::make_tuple(
            field("curDiDianText", &FightView::curDiDianText),
            field("nameText", &FightView::nameText), field("levelMsg", &FightView::levelMsg),
            field("yinBiText", &FightView::yinBiText), field("jinBiText", &FightView::jinBiText),
            field("shenBingDianText", &FightView::shenBingDianText),
            field("playerHPText", &FightView::playerHPText),
            field("playerHPSlider", &FightView::playerHPSlider),
            field("playerExpText", &FightView::playerExpText),
            field("playerExpSlider", &FightView::playerExpSlider),
            field("fightText", &FightView::fightText),
            field("liXianToggle", &FightView::liXianToggle),
            field("ziDongFightToggle", &FightView::ziDongFightToggle),
            field("fighting", &FightView::fighting), field("monsters", &FightView::monsters));
    }
};

// What beat the hero, kept for the defeat card: the strongest monster of
// the group and the place.
struct FightDefeat {
    std::string monster;
    float level = 0;
    int32_t count = 0;
    int32_t map = 0;
    int32_t area = 0;
    int32_t nanDu = 0;
};

// The main-line fight: the hero against a generated group on the current
// place, in logic steps of 0.05 s of game time; after a victory or a defeat
// the group goes, and after a pause of sleepTime a new one is generated.
// Needs PlayerManager, PlayerAllAttribute and AllMonsterData in the scene;
// BuffManager, Maps, Equi and CaiLiao are used when present.
class Fight : public Controller {
  public:
    static constexpr float kDefaultSleepTime = 0.5F;
    static constexpr const char* kLiXianTogglePreference = "liXianToggle";

    explicit Fight(Scene& scene, float pause = kDefaultSleepTime);
    void Start() override;
    void Update(float dt) override;

    // One logic step: the hero's turn, the monsters' turns, the judgement.
    void UpdateFightLogic();
    void PlayerFightLogic();
    void MonsterFightLogic();
    void WinOrLoseJudgment();
    void SearchMonsters(int map, int area, int nanDu);
    // Removes the group and ends the encounter; the pause follows.
    void ClearMonsters();
    // The monster's talent debuffs on the hero.
    void MonsterTianFu(const PlayerPtr& hero, const MonsterPtr& monster);

    // Victory: the cleared-floor grid, the reward, the levels.
    void DiTuJiLu();
    void AwardGeneration();
    void PlayerExpCalculation();

    void PlayerHPUI(float interval);
    void PlayerUI();
    void UpdateUI();

    // The offline branch of the victory reward: given the offline switch,
    // the group just beaten and the hero's attack interval, it pays the
    // stored offline fights and answers true, and the normal reward is then
    // skipped. The offline earnings controller installs it; without one the
    // normal reward is always paid.
    using LiXianPayout = std::function<bool(Scene&, bool, const std::vector<MonsterPtr>&, float)>;
    void setLiXianPayout(LiXianPayout payout) { liXianPayout_ = std::move(payout); }
    // Told of every defeat, before the group goes.
    void setOnDefeat(std::function<void(const FightDefeat&)> listener) {
        onDefeat_ = std::move(listener);
    }

    CombatLog& combatLog() { return log_; }
    const CombatLog& combatLog() const { return log_; }
    FightView view() const;

    PlayerPtr player;
    std::vector<MonsterPtr> monsters;  // the current group, in creation order
    bool liXianToggle = true;
    bool ziDongFightToggle = false;
    // Why the automatic climb last switched itself off ("第12层战败");
    // empty once the player switches it on or off.
    std::string ziDongStopReason;
    // Encounters won and lost since the scene started, for reports; never
    // saved.
    int64_t victories = 0;
    int64_t defeats = 0;

    float sleepTime;
    float startsleepTime = 0;
    bool fighting = false;
    float uiUpdateInterval = 0.5F;
    float uiUpdateTimer = 0;
    float logicUpdateInterval = 0.05F;
    float logicUpdateTimer = 0;

    // Labels of the fight panel.
    std::string curDiDianText;
    std::string nameText;
    std::string levelMsg;
    std::string yinBiText;
    std::string jinBiText;
    std::string shenBingDianText;
    HPLabel playerHPText{" / "};
    HealthBarTarget playerHPSlider;
    std::string playerExpText;
    float playerExpSlider = 0;

  private:
    // Appends a line stamped with the local time "HH:mm:ss".
    void appendLog(std::string_view text);
    // The local clock for an attack line's stamp.
    int64_t localTicks() const;
    // Starts line_ with the stamp.
    void beginLine();
    // The turns' attacks and the judgement's verdict, out of line: most
    // steps only move timers.
    [[gnu::noinline]] void PlayerAttack();
    [[gnu::noinline]] void MonsterAttack(size_t index);
    [[gnu::noinline]] void EndEncounter(bool won);
    // The pause between encounters.
    void Pause(float dt);
    // The per-frame step of each monster: label after a change of HP, the
    // death effect once. It runs before the fight's own step, so the last
    // monster of a victory is gone before its death would show; the victory
    // effect stands for it.
    void MonsterFrames();
    void RegisterActions();

    CombatLog log_;
    // Reused for every line, so a line costs no allocation; the stamp is
    // made once per second of local time.
    std::string line_;
    std::string stamp_;
    int64_t stampSecond_ = -1;
    LiXianPayout liXianPayout_;
    std::function<void(const FightDefeat&)> onDefeat_;
    // Found on the first hit; a scene never drops a controller.
    BuffManager* buffs_ = nullptr;
};

}  // namespace kelvora
