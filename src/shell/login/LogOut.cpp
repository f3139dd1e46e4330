/*
 * Registers the logout action and, if the scene has a QueRen, a preview under the same name that
 * supplies its confirmation texts.
 */
#include "shell/login/LogOut.h"

#include "engine/Scene.h"
#include "feedback/confirm/QueRen.h"

namespace kelvora {

void AddLogOut(Scene& scene, std::function<void()> logOut) {
    scene.actions().add("StartMenu.LogOuts",
                        [logOut = std::move(logOut)](const ActionArgs&) { logOut(); });
    // Looked up once, here: without a QueRen at this moment the action gets no preview.
    if (QueRen* confirm = scene.find<QueRen>()) {
        confirm->addPreview("StartMenu.LogOuts", [](const ActionArgs&) {
            QueRen::Prompt prompt;
            prompt.card.title = "退出登录";
            prompt.card.lines = {"当前进度会先保存", "然后退出账号并关闭游戏"};
            prompt.card.canConfirm = true;
            prompt.card.yesText = "保存并退出";
            return prompt;
        });
    }
}

}  // namespace kelvora
