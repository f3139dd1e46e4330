#pragma once

#include "core/json/RecordJson.h"
#include "core/records/PlayerSaveData.h"

namespace kelvora {

// The player record as JSON (the QA console's get and set of paths). A plain
// nlohmann::json converts to and from RecordJson; keep RecordJson where the
// codex order matters.
RecordJson playerToJson(const PlayerSaveData& player);
// Throws DecodeError naming the field that does not fit ("diTuData.curMap:
// expected an int32, found string"). Fields left out keep their defaults.
PlayerSaveData playerFromJson(const RecordJson& json);

}  // namespace kelvora
