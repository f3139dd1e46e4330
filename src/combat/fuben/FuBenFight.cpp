/*
 * Runs the dungeon fight from the scene's updates. Init prepares the hero and the scaled bosses;
 * Update then switches between a short pause, which picks the next living boss, and timed blows
 * from both sides. After each blow, hit or miss, the view is refreshed and the outcome judged, and
 * a result settles the reward and stops further updates. The boss being fought lives in
 * _monsterDatas, while monstersGO_ carries a copy of it for the buff code, so that copy has to be
 * renewed whenever the entry changes.
 */
#include "combat/fuben/FuBenFight.h"

#include <string_view>

#include <fmt/format.h>

#include "attributes/BonusSources.h"
#include "attributes/PlayerAllAttribute.h"
#include "buffs/BuffManager.h"
#include "buffs/MonsterTianFu.h"
#include "combat/Damage.h"
#include "combat/fuben/MeiRiFuBen.h"
#include "core/json/ViewJson.h"
#include "core/save/PlayerManager.h"
#include "core/tables/Lookups.h"
#include "core/text/Texts.h"
#include "engine/Scene.h"
#include "feedback/effects/TeXiaoManager.h"

namespace kelvora {
namespace {

// The dungeon screen's portraits: the boss above, the hero below.
constexpr FloatRect kMonsterRect{420, 1300, 660, 1540};
constexpr FloatRect kPlayerRect{420, 480, 660, 720};

}  // namespace

FuBenFight::FuBenFight(Scene& scene)
    : Controller(scene),
      player_(std::make_shared<Player>(kPlayerName)),
      monstersGO_(std::make_shared<Monster>(kBossName)) {
    view_.playerRect = kPlayerRect;
    view_.monsterRect = kMonsterRect;
    scene.actions().add("FuBenFight.CloseJieSuan", [this](const ActionArgs&) { CloseJieSuan(); });
    scene.actions().add("FuBenFight.Leave", [this](const ActionArgs&) { Leave(); });
    scene.actions().addPanel("FuBenFight", [this] { return PanelJson(); });
}

void FuBenFight::Init(const std::vector<const MonsterData*>& monsters, int32_t nanDu,
                      int32_t fuBenId) {
    Scene& s = scene();
    // The hero and boss objects are made once and reused by each run, so buffs left from the last
    // run come off before the hero's record is rebuilt.
    if (auto* buffs = s.find<BuffManager>()) {
        buffs->RemoveAllBuff(player_);
        buffs->RemoveAllBuff(monstersGO_);
    }
    _monsterDatas.clear();
    // Uses the scene's attribute controller when there is one, and otherwise works the same kind
    // of record out from the save.
    if (const auto* attributes = s.find<PlayerAllAttribute>()) {
        player_->InitFuBen(*attributes);
    } else {
        const PlayerSaveData& saved = s.get<PlayerManager>().player;
        player_->rebuild(PlayerAllAttribute::InitPlayerDataForFuBen(
            saved, GetChuanDaiYongJiuZhuangBeiShuXing(saved), GetZengFuJiaCheng(saved, s)));
    }
    PlayerUI();
    sleepTime = 0.2F;
    startsleepTime = 0;
    _monsters.clear();
    // Null rows are skipped and the others copied, so the caller's list and its pointers are not
    // needed after Init.
    for (const MonsterData* m : monsters) {
        if (m != nullptr) {
            _monsters.push_back(*m);
        }
    }
    _nanDu = nanDu;
    _fuBenId = fuBenId;
    InitMonsters();
    // A line without bosses must not leave the last run's boss to fight.
    hasCurrent_ = false;
    monstersGO_->monsterData = MonsterData{};
    GetMonster();
    view_.visible = true;
    view_.jieSuanVisible = false;
    enabled_ = true;
}

// Only attack and health grow with the difficulty. At difficulty 3 the factor is 27, so a row with
// attack 100 and health 1000 gives a boss with 2700 and 27000; defence, rates and timing stay as
// in the row. The source rows in _monsters are left unscaled.
void FuBenFight::InitMonsters() {
    // The cube is taken in int32 as the rule says; difficulties stay far
    // below the point where it would wrap.
    const auto k = static_cast<float>(_nanDu * _nanDu * _nanDu);
    for (const MonsterData& row : _monsters) {
        MonsterData copy;
        copy.Id = row.Id;
        copy.name = row.name;
        copy.type = row.type;
        copy.talent = row.talent;
        copy.talentLv = row.talentLv;
        copy.level = row.level;
        copy.Exp = row.Exp;
        copy.pDef = row.pDef;
        copy.Def = row.Def;
        copy.attackInterval = row.attackInterval;
        copy.attackTiming = row.attackTiming;
        copy.criticalRate = row.criticalRate;
        copy.criticalDamage = row.criticalDamage;
        copy.dodgeRate = row.dodgeRate;
        copy.pinZhi = row.pinZhi;
        copy.hitRate = row.hitRate;
        copy.waiKuangId = row.waiKuangId;
        copy.attack = row.attack * k;
        copy.HP = row.HP * k;
        copy.maxHP = row.maxHP * k;
        _monsterDatas.push_back(std::move(copy));
    }
}

// Falls back to the record Init has reset, so the fight steps need no null check. The reference
// points into _monsterDatas and holds only while that vector is not resized.
MonsterData& FuBenFight::Boss() {
    return hasCurrent_ ? _monsterDatas[current_] : monstersGO_->monsterData;
}

const MonsterData* FuBenFight::currentMonster() const {
    return hasCurrent_ ? &_monsterDatas[current_] : nullptr;
}

// Takes the first boss in line with health left; beaten ones stand at 0 and are passed over. If
// none is left, the selection stays as it was.
void FuBenFight::GetMonster() {
    for (size_t i = 0; i < _monsterDatas.size(); ++i) {
        if (_monsterDatas[i].HP > 0) {
            current_ = i;
            hasCurrent_ = true;
            monstersGO_->monsterData = _monsterDatas[i];
            view_.monsterTuPian = fmt::format("icon/{}", _monsterDatas[i].Id);
            break;
        }
    }
    MonsterUI();
}

void FuBenFight::Update(float dt) {
    if (!enabled_) {
        return;
    }
    if (fighting_) {
        // The hero moves first, so a boss killed in this update gets no blow back.
        PlayerFightLogic(dt);
        MonsterFightLogic(dt);
    } else {
        Sleep(dt);
    }
}

void FuBenFight::Sleep(float dt) {
    startsleepTime += dt;
    // With the pause at 0.2 and steps of 0.1, the second call ends it. The boss is chosen before
    // the fight resumes, so the next blow already meets a living one.
    if (startsleepTime >= sleepTime) {
        GetMonster();
        startsleepTime = 0;
        fighting_ = true;
    }
}

void FuBenFight::Float(std::string text, const char* target, float sizeOffset) {
    // A number at a random point of the portrait it hits, sized by the
    // portrait's height; the point comes from the effects' own source.
    if (auto* effects = scene().find<TeXiaoManager>()) {
        // Compares the characters, not the pointers, so any string with the same text selects the
        // boss's portrait.
        const FloatRect& rect =
            std::string_view(target) == kBossName ? view_.monsterRect : view_.playerRect;
        // Must come before the push below, which moves the text away.
        effects->floating().FloatBlood(text, target, rect, sizeOffset, scene().time(),
                                       effects->cosmetic());
    }
    if (floats_.size() >= kMaxFloats) {
        floats_.erase(floats_.begin());
    }
    floats_.push_back({std::move(text), target, sizeOffset});
}

void FuBenFight::PlayerFightLogic(float dt) {
    PlayerData& h = player_->playerData;
    MonsterData& m = Boss();
    h.attackTiming += dt;
    // The clock keeps running while either side is down, but no blow falls.
    if (h.attackTiming < h.attackInterval || h.HP <= 0 || m.HP <= 0) {
        return;
    }
    Random& random = scene().random();
    scene().presentation().emit({PresentationKind::AttackEffect, "playerAttack", kBossName});
    const float r1 = random.rangeFloat(0, 1);
    // Hit rate less the other side's dodge rate is the chance to hit: 0.95 - 0.15 = 0.8, so a draw
    // of 0.85 misses. The critical draw is made only after a hit, and changing the order of the
    // draws changes every later result from the shared random source.
    if (r1 > h.hitRate - m.dodgeRate) {
        Float("Miss", kBossName, -60);
    } else {
        const bool isCrit = random.rangeFloat(0, 1) <= h.criticalRate;
        const float dmg = PlayerDmg(random, isCrit, h, m);
        m.HP -= dmg;
        if (isCrit) {
            Float(fmt::format("<color=red>-{}!</color>", Trunc64(dmg)), kBossName, 60);
        } else {
            Float(fmt::format("<color=red>-{}</color>", Trunc64(dmg)), kBossName, 0);
        }
    }
    if (h.HP >= h.maxHP) {
        h.HP = h.maxHP;
    }
    if (m.HP <= 0) {
        // Overkill must not stay negative, because the judgment adds up the health of the whole
        // line: -500 here and 300 on the next boss would pass for a victory.
        m.HP = 0;
        fighting_ = false;
    }
    monstersGO_->monsterData = m;
    // A miss spends the turn too. Time beyond the interval is dropped: with an interval of 1, a
    // clock of 1.05 goes back to 0, not 0.05, and one update gives at most one blow.
    h.attackTiming = 0;
    UpDateUI();
    WinOrLoseJudgment();
}

void FuBenFight::MonsterFightLogic(float dt) {
    PlayerData& h = player_->playerData;
    MonsterData& m = Boss();
    // Besides stopping a dead boss from striking, this keeps the judgment from running a second
    // time in the update that killed the last boss, which would pay the reward twice.
    if (m.HP <= 0) {
        return;
    }
    m.attackTiming += dt;
    if (m.attackTiming < m.attackInterval) {
        return;
    }
    Random& random = scene().random();
    const float r1 = random.rangeFloat(0, 1);
    if (r1 > m.hitRate - h.dodgeRate) {
        Float("Miss", kPlayerName, -30);
    } else {
        const bool isCrit = random.rangeFloat(0, 1) <= m.criticalRate;
        const float dmg = MonsterDmg(random, isCrit, h, m);
        h.HP -= dmg;
        if (isCrit) {
            Float(fmt::format("<color=red>-{}!</color>", Trunc64(dmg)), kPlayerName, 0);
        } else {
            Float(fmt::format("<color=red>-{}</color>", Trunc64(dmg)), kPlayerName, 15);
        }
    }
    // The talents are handed monstersGO_, so its copy must match the boss before they run.
    monstersGO_->monsterData = m;
    if (auto* buffs = scene().find<BuffManager>()) {
        MonsterTianFu(*buffs, player_, monstersGO_);
    }
    if (m.HP >= m.maxHP) {
        m.HP = m.maxHP;
    }
    if (h.HP < 0) {
        h.HP = 0;
    }
    m.attackTiming = 0;
    monstersGO_->monsterData = m;
    UpDateUI();
    WinOrLoseJudgment();
}

// Each call on a beaten line pays again, so it belongs after a blow and nowhere else. Victory is
// tested before defeat.
void FuBenFight::WinOrLoseJudgment() {
    double sum = 0;
    for (const MonsterData& m : _monsterDatas) {
        sum += static_cast<double>(m.HP);
    }
    if (sum <= 0) {
        view_.jieSuanVisible = true;
        view_.jieSuanText = "战斗胜利";
        view_.jiangLiText = GetReward(_fuBenId, _nanDu);
        enabled_ = false;
    } else if (player_->playerData.HP <= 0) {
        view_.jieSuanVisible = true;
        view_.jieSuanText = "战斗失败";
        view_.jiangLiText = "无奖励";
        enabled_ = false;
    }
}

std::string FuBenFight::GetReward(int32_t fuBenId, int32_t /*nanDu*/) {
    PlayerSaveData& p = scene().get<PlayerManager>().player;
    const int32_t n = _nanDu;
    // These point into the save, so the shared steps below change the counters of whichever
    // dungeon was won.
    int32_t* maxNanDu = nullptr;
    int32_t* runsLeft = nullptr;
    int32_t multiplier = 0;
    if (fuBenId == 6001) {
        maxNanDu = &p.playerFuBenData.yinBiFuBenMaxNanDu;
        runsLeft = &p.meiRiRenWuData.yinBiFuBenAwardCnt;
        multiplier = 1000;
    } else if (fuBenId == 6002) {
        maxNanDu = &p.playerFuBenData.shenQiFuBenMaxNanDu;
        runsLeft = &p.meiRiRenWuData.shenQiFuBenAwardCnt;
        multiplier = 50;
    } else {
        return "未知副本";
    }
    // The record is raised before the run check, so a win without a paid run still counts as
    // progress. It climbs one step at a time: a record of 3 becomes 4 after a win at any higher
    // difficulty.
    if (*maxNanDu < n) {
        *maxNanDu += 1;
    }
    if (*runsLeft < 1) {
        return "已达该副本奖励上限";
    }
    const Tables& tables = scene().get<const Tables>();
    int32_t base = 0;
    // The first row with the id decides; without one the base stays 0.
    for (const FuBenBiaoData& row : tables.fuBenExcelData) {
        if (row.fuBenId == fuBenId) {
            // A row without an award pays the difficulty part only.
            base = row.fuBenAward.empty() ? 0 : row.fuBenAward[0];
            break;
        }
    }
    // With a base of 500 at difficulty 3, dungeon 6001 pays 500 + 3 * 1000 = 3500 and dungeon 6002
    // pays 500 + 3 * 50 = 650.
    const int32_t amount = base + n * multiplier;
    *runsLeft -= 1;
    // Comes after the run is spent, so the dungeon panel shows what is left.
    if (auto* panel = scene().find<MeiRiFuBen>()) {
        panel->SetCntText(fmt::format("奖励次数:{}", *runsLeft));
    }
    if (fuBenId == 6001) {
        p.yongJiuZiYuanData.yinBi += static_cast<float>(amount);
        return fmt::format("获得银币:{}", FloatText(static_cast<float>(amount)));
    }
    p.yongJiuZiYuanData.shenYunSuiPian += static_cast<float>(amount);
    return fmt::format("获得神陨碎片:{}", amount);
}

void FuBenFight::PlayerUI() {
    const PlayerData& h = player_->playerData;
    view_.playerNameText = scene().get<PlayerManager>().player.name;
    view_.playerHPText = fmt::format("{} / {}", Trunc64(h.HP), Trunc64(h.maxHP));
    const float interval = hasCurrent_ ? _monsterDatas[current_].attackInterval : 0;
    view_.playerHPBar = {h.HP, h.maxHP, interval};
}

void FuBenFight::MonsterUI() {
    if (!hasCurrent_) {
        return;
    }
    const MonsterData& m = _monsterDatas[current_];
    view_.monsterNameText = m.name;
    view_.monsterHPText = fmt::format("{} / {}", Trunc64(m.HP), Trunc64(m.maxHP));
    // The third value is the attacker's interval, so the boss's bar carries the hero's.
    view_.monsterHPBar = {m.HP, m.maxHP, player_->playerData.attackInterval};
}

void FuBenFight::UpDateUI() {
    PlayerUI();
    MonsterUI();
}

void FuBenFight::CloseJieSuan() {
    view_.jieSuanVisible = false;
}

// Leaving in mid-fight stops the updates without a judgment, so nothing is paid or recorded. The
// bosses keep their state until the next Init.
void FuBenFight::Leave() {
    view_.visible = false;
    view_.jieSuanVisible = false;
    enabled_ = false;
}

std::vector<FuBenFloat> FuBenFight::takeFloats() {
    // Empties the list while returning it, so each text is delivered once.
    return std::exchange(floats_, {});
}

nlohmann::json FuBenFight::PanelJson() const {
    nlohmann::json j = viewToJson(view_);
    j["enabled"] = enabled_;
    j["fighting"] = fighting_;
    j["nanDu"] = _nanDu;
    j["fuBenId"] = _fuBenId;
    return j;
}

}  // namespace kelvora
