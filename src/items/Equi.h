#pragma once

#include <cstdint>

#include "core/records/Items.h"
#include "engine/Controller.h"

namespace kelvora {

class Scene;

// Equipment: drops, the detail view's operations, the score and the
// attribute texts.
class Equi : public Controller {
  public:
    explicit Equi(Scene& scene);
    void Start() override;

    // One drop chance after a victory; pinZhi is the beaten monster's
    // quality (3 = boss). Returns the piece added to the bag, or nullptr.
    ZhuangBeiPtr EquiGeneration(int32_t pinZhi);
    // One drop chance during offline earnings; a piece won adds 1 to equiNumb.
    ZhuangBeiPtr EquiGenerationForOffline(int32_t& equiNumb);

    float _diaoZhuangBeiDeGaiLv = 0.01F;
};

}  // namespace kelvora
