#pragma once

#include <optional>
#include <vector>

#include "core/records/PlayerSaveData.h"
#include "core/tables/Tables.h"
#include "engine/Controller.h"

namespace kelvora {

// Brings a codex that lacks a monster of the table up to date, in table
// order: known entries are rebuilt from their carried fields, missing rows
// are added fresh, and entries of rows the table no longer has are kept.
TuJianMap upDataAllTuJian(const TuJianMap& codex, const std::vector<MonsterData>& rows);
// The same for the achievement list, matched by id so that entry i stays
// with table row i; an absent list counts as empty.
std::vector<ChengJiuData> upDataAllChengJiu(const std::optional<std::vector<ChengJiuData>>& list,
                                            const std::vector<ChengJiuData>& rows);
// The start step: upgrades codex and achievements and fills missing
// sub-records. Parts that already match their table are left untouched.
void upgradePlayer(PlayerSaveData& player, const Tables& tables);

// Upgrades the loaded player record once per start of the main scene. It
// writes nothing: the next regular save stores the result.
class GengXin : public Controller {
  public:
    using Controller::Controller;
    void Start() override;
};

}  // namespace kelvora
