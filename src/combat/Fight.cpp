/*
 * Each frame updates monster labels and death effects, then the panel on its own timer, and then
 * either counts down the pause or advances the fight. Pause opens an encounter by rebuilding the
 * hero, clearing the hero's buffs, generating a group and setting fighting. Logic steps then
 * change HP and attack timers in place on the shared player and monster records until the
 * judgement finds one side down. EndEncounter settles the result while the group still exists,
 * then calls ClearMonsters, whose reset of fighting leads back to Pause.
 */
#include "combat/Fight.h"

#include <cmath>
#include <iterator>
#include <limits>
#include <map>

#include "attributes/PlayerAllAttribute.h"
#include "attributes/SavedPlayer.h"
#include "buffs/BuffManager.h"
#include "buffs/MonsterTianFu.h"
#include "combat/Damage.h"
#include "combat/Effects.h"
#include "combat/Maps.h"
#include "combat/Rewards.h"
#include "core/text/Texts.h"
#include "engine/Scene.h"
#include "fighters/AllMonsterData.h"

namespace kelvora {
namespace {

// The strongest of the group by attack (the first of equals), where the
// hero lost.
FightDefeat DefeatOf(const DiTuData& place, const std::vector<MonsterPtr>& group) {
    FightDefeat d;
    // Counts the whole group, the fallen included, because dead monsters stay in the list until
    // ClearMonsters.
    d.count = static_cast<int32_t>(group.size());
    d.map = place.curMap;
    d.area = place.curArea;
    d.nanDu = place.curNanDu;
    const Monster* strongest = nullptr;
    for (const MonsterPtr& m : group) {
        if (strongest == nullptr || m->monsterData.attack > strongest->monsterData.attack) {
            strongest = m.get();
        }
    }
    if (strongest != nullptr) {
        d.monster = strongest->monsterData.name;
        d.level = strongest->monsterData.level;
    }
    return d;
}

}  // namespace

Fight::Fight(Scene& scene, float pause)
    : Controller(scene), player(std::make_shared<Player>("Player")), sleepTime(pause) {
    RegisterActions();
}

void Fight::Start() {
    // The offline switch is the device's choice, not the hero's: a
    // preference, on until the player turns it off.
    liXianToggle = scene().host().preferences().getInt(kLiXianTogglePreference, 1) != 0;
    player->InitZhuXian(scene().get<PlayerAllAttribute>());
    monsters.clear();
    uiUpdateInterval = 0.5F;
    logicUpdateInterval = 0.05F;
    PlayerHPUI(0.1F);
}

void Fight::Update(float dt) {
    MonsterFrames();
    uiUpdateTimer += dt;
    if (uiUpdateTimer >= uiUpdateInterval) {
        UpdateUI();
        uiUpdateTimer = 0;
    }
    if (!fighting) {
        Pause(dt);
        return;
    }
    logicUpdateTimer += dt;
    // Attack timers advance by the step length, not by dt: with frames of 0.03 s a step runs every
    // second frame and counts 0.05 s.
    if (logicUpdateTimer >= logicUpdateInterval) {
        UpdateFightLogic();
        // The remainder is dropped: at most one step a frame.
        logicUpdateTimer = 0;
    }
}

void Fight::UpdateFightLogic() {
    // The hero goes first, so a monster killed in this step no longer strikes back; the judgement
    // goes last to see both turns.
    PlayerFightLogic();
    MonsterFightLogic();
    WinOrLoseJudgment();
}

void Fight::PlayerFightLogic() {
    PlayerData& hero = player->playerData;
    hero.attackTiming += logicUpdateInterval;
    if (hero.attackTiming < hero.attackInterval || hero.HP <= 0) {
        return;
    }
    PlayerAttack();
}

void Fight::PlayerAttack() {
    PlayerData& hero = player->playerData;
    MonsterPtr target;
    // The first living monster in creation order is the target, so the group falls one by one from
    // the front.
    for (const MonsterPtr& m : monsters) {
        if (m->monsterData.HP > 0) {
            target = m;
            break;
        }
    }
    if (!target) {
        return;
    }
    const std::string& name = SavedPlayer(scene()).name;
    Random& random = scene().random();
    const float r = random.rangeFloat(0, 1);
    // With a hit rate of 0.9 and a dodge rate of 0.2, a roll above 0.7 misses. The critical roll
    // is drawn only after a hit, so a miss uses up one random number here.
    if (r > hero.hitRate - target->monsterData.dodgeRate) {
        log_.append(CombatLog::Line::HeroMiss, localTicks(), name, {}, 0);
        FloatMiss(scene(), target->name());
    } else {
        const bool critical = random.rangeFloat(0, 1) <= hero.criticalRate;
        const float damage = PlayerDmg(random, critical, hero, target->monsterData);
        log_.append(critical ? CombatLog::Line::HeroCritical : CombatLog::Line::HeroHit,
                    localTicks(), name, {}, Trunc64(damage));
        FloatDamage(scene(), target->name(), damage);
        target->monsterData.HP -= damage;
    }
    if (hero.HP >= hero.maxHP) {
        hero.HP = hero.maxHP;
    }
    // Overkill must not stay negative, because WinOrLoseJudgment adds up the group's HP: -30
    // beside a living monster's 20 would sum to -10 and pass for a victory.
    if (target->monsterData.HP < 0) {
        target->monsterData.HP = 0;
    }
    hero.attackTiming = 0;
}

void Fight::MonsterFightLogic() {
    // Most steps only move the timers: that walk stays small, and an attack
    // goes out of line. Indexed: a buff hook run by a hit must not pull the
    // list from under the walk.
    for (size_t i = 0; i < monsters.size(); ++i) {
        MonsterData& waiting = monsters[i]->monsterData;
        if (waiting.HP <= 0) {
            continue;
        }
        // Equals the logicUpdateInterval set in Start, which drives the hero's timer; the two must
        // agree for both sides to keep the same pace.
        waiting.attackTiming += 0.05F;
        if (waiting.attackTiming < waiting.attackInterval) {
            continue;
        }
        MonsterAttack(i);
    }
}

void Fight::MonsterAttack(size_t index) {
    PlayerData& hero = player->playerData;
    Random& random = scene().random();
    // Held: a buff hook run by the hit must not free the attacker.
    const MonsterPtr monster = monsters[index];
    MonsterData& m = monster->monsterData;
    const float r = random.rangeFloat(0, 1);
    if (r > m.hitRate - hero.dodgeRate) {
        log_.append(CombatLog::Line::MonsterMiss, localTicks(), m.name, SavedPlayer(scene()).name,
                    0);
        FloatMiss(scene(), player->name());
    } else {
        const bool critical = random.rangeFloat(0, 1) <= m.criticalRate;
        const float damage = MonsterDmg(random, critical, hero, m);
        log_.append(critical ? CombatLog::Line::MonsterCritical : CombatLog::Line::MonsterHit,
                    localTicks(), m.name, {}, Trunc64(damage));
        // The damage is already fixed, so a defence cut put on by this hit can only count from a
        // later one. A miss puts on no debuff.
        MonsterTianFu(player, monster);
        hero.HP -= damage;
        FloatDamage(scene(), player->name(), damage);
    }
    if (m.HP >= m.maxHP) {
        m.HP = m.maxHP;
    }
    // Monsters later in the same step still strike a hero at 0 HP, so the floor is applied after
    // each attack, before the HP label is refreshed.
    if (hero.HP < 0) {
        hero.HP = 0;
    }
    m.attackTiming = 0;
    PlayerHPUI(m.attackInterval);
}

void Fight::WinOrLoseJudgment() {
    double sum = 0;
    for (const MonsterPtr& m : monsters) {
        sum += static_cast<double>(m->monsterData.HP);
    }
    const bool won = sum <= 0;
    // Victory takes precedence when both sides are down in the same step.
    if (won || player->playerData.HP <= 0) {
        EndEncounter(won);
    }
}

void Fight::EndEncounter(bool won) {
    if (won) {
        ++victories;
        appendLog(" <color=yellow><size=55>玩家胜利</size></color>\n");
        appendLog(" <color=#75FF00><size=35>该层已通过可手动前往下一层</size></color>\n");
        DiTuJiLu();
        TongJi(scene(), monsters, 1);
        AwardGeneration();
        if (Maps* maps = scene().find<Maps>()) {
            maps->ZiDongChuangGuan(true);
        }
        VictoryEffect(scene());
    } else {
        ++defeats;
        appendLog(" <color=red><size=55>玩家寄了怪物胜利</size></color>\n");
        if (onDefeat_) {
            // The defeat record is built before Maps hears of the loss, so it keeps the place
            // where the group was fought.
            onDefeat_(DefeatOf(SavedPlayer(scene()).diTuData, monsters));
        }
        if (Maps* maps = scene().find<Maps>()) {
            maps->ZiDongChuangGuan(false);
        }
    }
    // Has to come last: the statistics, the reward and the defeat record above still work from the
    // group.
    ClearMonsters();
    appendLog(" <color=white><size=55>寻找新一轮怪物中..........</size></color>\n");
}

void Fight::SearchMonsters(int map, int area, int nanDu) {
    if (nanDu <= 0) {
        return;
    }
    // New monsters are appended to the list, so the caller must have emptied it. nanDu is both the
    // group's size and an input to each monster's generation.
    AllMonsterData& generator = scene().get<AllMonsterData>();
    std::map<std::string, int> counts;
    for (int i = 0; i < nanDu; ++i) {
        auto monster = std::make_shared<Monster>("Monster");
        monster->InitMonsterData(generator, map, area, nanDu);
        // Counted under the generated name, before the suffix goes on: A, B, A become A1, B1, A2.
        // The object takes the same name, which the floating texts and death effects use to
        // address it.
        const int k = ++counts[monster->monsterData.name];
        monster->monsterData.name += std::to_string(k);
        monster->setName(monster->monsterData.name);
        monster->Start(player->playerData.attackInterval);
        monsters.push_back(std::move(monster));
    }
}

void Fight::ClearMonsters() {
    for (const MonsterPtr& m : monsters) {
        m->destroy();
    }
    monsters.clear();
    fighting = false;
}

void Fight::MonsterTianFu(const PlayerPtr& hero, const MonsterPtr& monster) {
    // While the scene has no BuffManager, the lookup repeats at each hit and no debuff is put on.
    if (buffs_ == nullptr) {
        buffs_ = scene().find<BuffManager>();
    }
    if (buffs_ != nullptr) {
        // The qualifier is needed: inside the class the plain name finds this method, which hides
        // the free function.
        kelvora::MonsterTianFu(*buffs_, hero, monster);
    }
}

int64_t Fight::localTicks() const {
    return scene().host().localNow().ticks();
}

void Fight::beginLine() {
    const int64_t ticks = localTicks();
    const int64_t second = ticks / DateTime::kTicksPerSecond;
    // Division truncates toward zero, so ticks just below zero would share second 0 with those
    // just above. Negative times are therefore formatted afresh each time and stored as -1, which
    // no later non-negative second matches.
    if (ticks < 0 || second != stampSecond_) {
        stamp_ = DateTime::fromTicks(ticks).timeOfDay();
        stampSecond_ = ticks < 0 ? -1 : second;
    }
    line_.assign(stamp_);
}

void Fight::appendLog(std::string_view text) {
    beginLine();
    line_ += text;
    log_.append(line_);
}

void Fight::Pause(float dt) {
    startsleepTime += dt;
    if (startsleepTime < sleepTime) {
        return;
    }
    // Rebuilt before the buffs are removed, so a buff holding a RecordStamp can tell that the
    // record is new and leave it alone. It also precedes SearchMonsters, which hands the hero's
    // attack interval to each monster.
    player->InitZhuXian(scene().get<PlayerAllAttribute>());
    PlayerHPUI(0.1F);
    if (BuffManager* buffs = scene().find<BuffManager>()) {
        buffs->RemoveAllBuff(player);
    }
    // Read only when the pause ends, so a change of place made during it applies to the new group.
    const DiTuData& place = SavedPlayer(scene()).diTuData;
    SearchMonsters(place.curMap, place.curArea, place.curNanDu);
    startsleepTime = 0;
    fighting = true;
}

void Fight::MonsterFrames() {
    for (const MonsterPtr& m : monsters) {
        if (m->isDead) {
            continue;
        }
        const float hp = m->monsterData.HP;
        // Unchanged HP differs by 0 and skips the label work; practically any real change passes
        // this threshold.
        if (std::abs(hp - m->lastHP) > std::numeric_limits<float>::denorm_min()) {
            m->RefreshLabel(player->playerData.attackInterval);
            m->lastHP = hp;
        }
        // Tested after the label refresh, so the label gets its final HP before isDead takes the
        // monster out of this walk.
        if (hp <= 0) {
            m->isDead = true;
            MonsterDeathEffect(scene(), m->name());
        }
    }
}

}  // namespace kelvora
