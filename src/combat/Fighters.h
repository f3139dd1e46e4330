#pragma once

#include <memory>

#include "core/records/Collections.h"
#include "core/records/PlayerData.h"
#include "engine/SceneObject.h"

namespace kelvora {

// The hero's scene object; playerData is its live combat record, rebuilt for
// every fight and never saved.
class Player : public SceneObject {
  public:
    using SceneObject::SceneObject;
    PlayerData playerData;
};

// A monster's scene object; monsterData is a scaled copy of its table row.
class Monster : public SceneObject {
  public:
    using SceneObject::SceneObject;
    MonsterData monsterData;
};

using PlayerPtr = std::shared_ptr<Player>;
using MonsterPtr = std::shared_ptr<Monster>;

}  // namespace kelvora
