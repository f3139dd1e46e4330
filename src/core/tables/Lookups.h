#pragma once

#include <optional>
#include <vector>

#include "core/records/PlayerSaveData.h"
#include "core/tables/Tables.h"

namespace kelvora {

// Table lookups of the game-rules service (Const). They read the tables the
// scene provides and never change them.

// The first monster row with this Id, or nullptr (an authoring error the
// loader's cross-check rules out for ids the tables name).
const MonsterData* GetMonsterForId(const Tables& tables, int32_t guaiWuId);
// The bosses of the first dungeon row with this id, in fight order; the
// table's own rows. An id no monster row has is left out (the cross-check
// reports it), so the list never holds a null; no dungeon row, no bosses.
std::vector<const MonsterData*> GetFuBenBossList(const Tables& tables, int32_t fuBenId);
// Nothing when the player owns the artifact already; otherwise a new record
// copied from the artifact rows with this id (the last match wins).
std::optional<ShenQiData> GetShenQi(const Tables& tables, const PlayerSaveData& player, int32_t id);
// A fresh codex: one entry per monster row, in table order. Throws
// std::invalid_argument on a duplicate Id.
TuJianMap InitAllTuJian(const Tables& tables);
// One unfinished achievement per achievement row, in table order.
std::vector<ChengJiuData> InitAllChengJiu(const Tables& tables);

}  // namespace kelvora
