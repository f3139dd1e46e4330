#include "items/Equi.h"

#include "engine/Scene.h"

namespace kelvora {

Equi::Equi(Scene& scene) : Controller(scene) {}

void Equi::Start() {
    _diaoZhuangBeiDeGaiLv = 0.01F;
}

ZhuangBeiPtr Equi::EquiGeneration(int32_t /*pinZhi*/) {
    return nullptr;
}

ZhuangBeiPtr Equi::EquiGenerationForOffline(int32_t& /*equiNumb*/) {
    return nullptr;
}

}  // namespace kelvora
