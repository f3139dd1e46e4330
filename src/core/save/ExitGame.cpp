/*
 * Turns a pause or a loss of focus into a save request, and a return from pause into onResume;
 * only the pause handler swallows its first call.
 */
#include "core/save/ExitGame.h"

#include "core/save/SaveRequest.h"
#include "engine/Scene.h"

namespace kelvora {

void ExitGame::OnApplicationPause(bool paused) {
    if (isAppFirstLaunch_) {
        isAppFirstLaunch_ = false;
        return;
    }
    if (paused) {
        scene().info("暂停存档");
        RequestSave(scene());
    } else if (onResume) {
        onResume();
    }
}

void ExitGame::OnApplicationFocus(bool focused) {
    if (!focused) {
        scene().info("失焦存档");
        RequestSave(scene());
    }
}

}  // namespace kelvora
