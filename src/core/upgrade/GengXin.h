#pragma once

#include <optional>
#include <vector>

#include "core/records/PlayerSaveData.h"
#include "core/tables/Tables.h"
#include "engine/Controller.h"

namespace kelvora {

// Brings a codex that is not the size of the monster table up to date: every
// entry is rebuilt from its carried fields and the rows beyond the old size
// are added fresh. Assumes newer tables only append rows.
TuJianMap upDataAllTuJian(const TuJianMap& codex, const std::vector<MonsterData>& rows);
// The same for the achievement list; an absent list counts as empty.
std::vector<ChengJiuData> upDataAllChengJiu(const std::optional<std::vector<ChengJiuData>>& list,
                                            const std::vector<ChengJiuData>& rows);
// The start step: upgrades codex and achievements and fills missing
// sub-records. Parts whose size already matches are left untouched.
void upgradePlayer(PlayerSaveData& player, const Tables& tables);

// Upgrades the loaded player record once per start of the main scene. It
// writes nothing: the next regular save stores the result.
class GengXin : public Controller {
  public:
    using Controller::Controller;
    void Start() override;
};

}  // namespace kelvora
