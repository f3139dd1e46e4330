/*
 * Fills a scene with its four item controllers in a fixed order, then hooks the bulk-sell
 * confirmation onto QueRen.
 */
#include "items/Items.h"

#include "engine/Scene.h"
#include "items/BeiBao.h"
#include "items/CaiLiao.h"
#include "items/DaZao.h"
#include "items/Equi.h"
#include "items/SellConfirm.h"

namespace kelvora {

void AddItemControllers(Scene& scene) {
    scene.add<Equi>();
    scene.add<CaiLiao>();
    scene.add<BeiBao>();
    scene.add<DaZao>();
    AddSellConfirm(scene);
}

}  // namespace kelvora
