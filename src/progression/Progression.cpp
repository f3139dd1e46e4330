/*
 * Adds the progression controllers in one fixed sequence. QueRen and PanelAnimation are looked up
 * during this call, so both must already be in the scene or their hooks are silently left out.
 */
#include "progression/Progression.h"

#include "engine/Scene.h"
#include "progression/ChengJiu.h"
#include "progression/LunHui.h"
#include "progression/OpenLimit.h"
#include "progression/RebirthConfirm.h"
#include "progression/Reincarnation.h"
#include "progression/ShenQi.h"
#include "progression/TuJian.h"

namespace kelvora {

void AddProgressionControllers(Scene& scene) {
    scene.add<TuJian>();
    scene.add<ChengJiu>();
    scene.add<ShenQi>();
    scene.add<Reincarnation>();
    AddRebirthConfirm(scene);
    scene.add<LunHui>();
    scene.add<OpenLimit>();
    scene.add<Contribute>();
}

}  // namespace kelvora
