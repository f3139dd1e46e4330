/*
 * Both conversions delegate to the generic record templates, which are driven by PlayerSaveData's
 * field list.
 */
#include "core/json/PlayerJson.h"

namespace kelvora {

RecordJson playerToJson(const PlayerSaveData& player) {
    return recordToJson(player);
}

PlayerSaveData playerFromJson(const RecordJson& json) {
    return recordFromJson<PlayerSaveData>(json);
}

}  // namespace kelvora
