#include "items/Items.h"

#include "engine/Scene.h"
#include "items/BeiBao.h"
#include "items/CaiLiao.h"
#include "items/DaZao.h"
#include "items/Equi.h"

namespace kelvora {

void AddItemControllers(Scene& scene) {
    scene.add<Equi>();
    scene.add<CaiLiao>();
    scene.add<BeiBao>();
    scene.add<DaZao>();
}

}  // namespace kelvora
