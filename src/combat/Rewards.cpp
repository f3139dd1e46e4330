/*
 * Computes what a beaten group pays and what levels cost. The payout functions only return
 * amounts, whereas TongJi and LevelUp write to the saved player; GetUpExp sets the price that
 * LevelUp charges.
 */
#include "combat/Rewards.h"

#include <cmath>

#include <fmt/format.h>

#include "attributes/BonusSources.h"
#include "attributes/SavedPlayer.h"
#include "engine/Scene.h"

namespace kelvora {

float GetWinExp(const Scene& scene, const std::vector<MonsterPtr>& monsters) {
    const ZengFuJiaChengData z = GetZengFuJiaCheng(scene);
    const float a = 1 + z.yiJieExpZengFu;
    const float b = 1 + z.erJieExpZengFu;
    const float c = 1 + z.finalExpRate;
    float sum = 0;
    // The three bonuses multiply: 100 experience with bonuses of 0.5, 0.2 and 0 gives 180, and one
    // roll for the whole group then pays between 162 and 198.
    for (const MonsterPtr& m : monsters) {
        sum += m->monsterData.Exp * a * b * c;
    }
    return scene.random().rangeFloat(sum * 0.9F, sum * 1.1F);
}

float GetWinTongBi(const Scene& scene, const std::vector<MonsterPtr>& monsters) {
    float sum = 0;
    for (const MonsterPtr& m : monsters) {
        sum += m->monsterData.Exp * 0.01F;
    }
    return scene.random().rangeFloat(sum * 0.9F, sum * 1.1F);
}

float GetUpExp(const PlayerSaveData& player) {
    const float lv = player.playerData.level;
    float p = 1.1F;
    // The bounds are exclusive: level 500 still uses 1.1, level 501 uses 1.2.
    if (lv > 10000) {
        p = 1.4F;
    } else if (lv > 1000) {
        p = 1.3F;
    } else if (lv > 500) {
        p = 1.2F;
    }
    const auto power =
        static_cast<float>(std::pow(static_cast<double>(lv + 1), static_cast<double>(p)));
    return 10 * power;
}

void TongJi(const Scene& scene, const std::vector<MonsterPtr>& monsters, int32_t fightCnt) {
    TuJianMap& tuJian = SavedPlayer(scene).playerTuJianData;
    // Monsters sharing an Id count separately: two of them with fightCnt 3 add 6 to one entry.
    for (const MonsterPtr& m : monsters) {
        MonsterData* entry = tuJian.find(m->monsterData.Id);
        if (entry == nullptr) {
            scene.error(fmt::format("未找到图鉴数据:{}", m->monsterData.Id));
            continue;
        }
        entry->killCnt += static_cast<float>(fightCnt);
        entry->shuLianDuExp += static_cast<float>(fightCnt);
    }
}

int LevelUp(PlayerSaveData& player) {
    PlayerData& saved = player.playerData;
    int gained = 0;
    // Endless experience or a level past float precision would never leave
    // the loop: both only come from a damaged record.
    while (std::isfinite(saved.Exp) && saved.level + 1 != saved.level &&
           saved.Exp >= GetUpExp(player)) {
        // The price is taken at the old level, before the increment. From level 0 with 35
        // experience, 10 is paid, then about 21.4, which leaves about 3.6 at level 2, where the
        // next step costs about 33.5.
        const float up = GetUpExp(player);
        saved.Exp -= up;
        saved.level += 1;
        saved.attack += 5;
        saved.Def += 2.5F;
        saved.pDef += 1.5F;
        saved.maxHP += 25;
        ++gained;
    }
    return gained;
}

}  // namespace kelvora
