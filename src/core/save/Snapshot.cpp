/*
 * Copies a player record, then replaces the equipment pointers the copy still shares with the
 * original.
 */
#include "core/save/Snapshot.h"

#include <memory>

namespace kelvora {
namespace {

void ownPieces(std::vector<ZhuangBeiPtr>& pieces) {
    for (ZhuangBeiPtr& piece : pieces) {
        // Empty slots stay null, so positions are unchanged.
        if (piece) {
            piece = std::make_shared<ZhuangBeiData>(*piece);
        }
    }
}

}  // namespace

PlayerSaveData snapshotPlayer(const PlayerSaveData& player) {
    PlayerSaveData copy = player;
    ownPieces(copy.playerZhuangBeiLanData);
    ownPieces(copy.playerZhuangBeiBeiBaoLanData);
    return copy;
}

}  // namespace kelvora
