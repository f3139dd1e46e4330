/*
 * Pays the stored offline fights after a victory: it turns the stock into a number of fights,
 * credits their experience and copper, rolls their drops and clears the stock.
 * CalculateOfflineEarnings holds the running totals meanwhile, and its AwardGenerationForOffline
 * shows and resets them, so that call has to follow the steps that fill or read them.
 */
#include "economy/offline/OfflinePayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "combat/Rewards.h"
#include "economy/EconomyContext.h"
#include "economy/offline/CalculateOfflineEarnings.h"
#include "engine/Scene.h"
#include "items/Equi.h"

namespace kelvora {
namespace {

// Converting a NaN or a float outside the int64 range is undefined, so those cases are answered
// first. As a float the limit rounds to 2^63, one more than the largest int64, hence >= and not >.
int64_t TruncInt64(float value) {
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= 9.2233720e18F) {
        return std::numeric_limits<int64_t>::max();
    }
    if (value <= -9.2233720e18F) {
        return std::numeric_limits<int64_t>::min();
    }
    return static_cast<int64_t>(value);
}

}  // namespace

bool TryOfflinePayout(Scene& scene, bool liXianToggle, const std::vector<MonsterPtr>& monsters,
                      float attackInterval) {
    PlayerSaveData& player = GamePlayer(scene);
    // A victory always has a group; an empty one would divide by zero.
    if (!liXianToggle || player.liXianData.fightCnt < 1 || monsters.empty()) {
        return false;
    }
    auto* offline = scene.find<CalculateOfflineEarnings>();
    if (offline == nullptr) {
        return false;
    }
    const int32_t stored = player.liXianData.fightCnt;
    const auto m = static_cast<float>(monsters.size());
    const float perFight = static_cast<float>(stored) / m;
    // A zero interval makes g infinite, which the cap below catches.
    const int64_t g = TruncInt64(perFight * (1.0F / attackInterval));
    // With 100 stored fights, 4 monsters and an interval of 0.5, g is 25 * 2 = 50, below the cap
    // of 200. The cap is computed in 64 bits because twice a large stock overflows int32.
    const int64_t cap = 2 * int64_t{stored};
    const int64_t n = std::clamp<int64_t>(g, 0, cap);
    scene.info(fmt::format("新次数:{},最终次数:{}", g, n));
    offline->fightCnt =
        static_cast<int32_t>(std::min<int64_t>(n, std::numeric_limits<int32_t>::max()));

    const float winExp = GetWinExp(scene, monsters);
    const float winTongBi = GetWinTongBi(scene, monsters);
    const auto nf = static_cast<float>(n);
    player.playerData.Exp += winExp * nf;
    LinShi(player).tongBi += winTongBi * nf;
    offline->tongBi += winTongBi * nf;
    offline->exp += TruncInt64(winExp * nf);

    Equi* equi = scene.find<Equi>();
    const int64_t rolls = n * static_cast<int64_t>(monsters.size());
    if (rolls <= kOfflineRollsOneByOne) {
        for (int64_t i = 0; i < rolls; ++i) {
            if (equi != nullptr) {
                equi->EquiGenerationForOffline(offline->equiNumb);
            }
            offline->CaiLiaoGenerationForOffline();
        }
    } else {
        if (equi != nullptr) {
            equi->EquiGenerationForOffline(offline->equiNumb, rolls);
        }
        offline->CaiLiaoGenerationForOffline(rolls);
    }
    // Reads fightCnt, so it must come before the award call, which resets the counters.
    TongJi(scene, monsters, offline->fightCnt);
    offline->AwardGenerationForOffline();
    player.liXianData.fightCnt = 0;
    RequestSave(scene);
    return true;
}

}  // namespace kelvora
