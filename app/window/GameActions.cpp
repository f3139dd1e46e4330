/*
 * Carries presses from QML to the scene's actions and has the bridge show their result at once.
 * act() runs one action and turns an ActionError into a logged warning and false. It uses the
 * scene unchecked, so press() and pressAll() test for one first and call showPressed() after a
 * press was taken. Renaming and logging out reach the scene directly, not through an action's
 * name.
 */
#include "GameActions.h"

#include <QCoreApplication>

#include "GameBridge.h"
#include "feedback/effects/TeXiaoManager.h"
#include "feedback/panels/Profile.h"
#include "shell/login/StartMenu.h"

GameActions::GameActions(GameBridge& game) : game_(game) {}

bool GameActions::act(const QString& action, const QStringList& args) {
    kelvora::ActionArgs list;
    for (const auto& a : args) {
        list.push_back(a.toStdString());
    }
    try {
        game_.scene_->actions().press(action.toStdString(), list);
    } catch (const kelvora::ActionError& e) {
        game_.host_.log(kelvora::LogLevel::Warning, std::string("window: ") + e.what());
        return false;
    }
    return true;
}

bool GameActions::press(const QString& action, const QStringList& args) {
    if (!game_.scene_ || !act(action, args)) {
        return false;
    }
    // Show the answer in the same frame the button was pressed.
    game_.showPressed();
    return true;
}

bool GameActions::pressAll(const QVariantList& presses) {
    if (!game_.scene_) {
        return false;
    }
    bool all = true;
    bool any = false;
    for (const QVariant& press : presses) {
        const QVariantList p = press.toList();
        // An empty entry counts as refused, and a refusal does not stop the rest: of three presses
        // with the second refused, the first and third still run, the screen refreshes once and
        // the result is false. An empty list gives true with no refresh.
        const bool taken = !p.isEmpty() && act(p.value(0).toString(), p.value(1).toStringList());
        all = all && taken;
        any = any || taken;
    }
    // Every view is read again once, not once a press.
    if (any) {
        game_.showPressed();
    }
    return all;
}

bool GameActions::hasAction(const QString& action) const {
    return game_.scene_ && game_.scene_->actions().hasAction(action.toStdString());
}

bool GameActions::renameHero(const QString& name) {
    kelvora::Scene* scene = game_.scene_.get();
    if (scene == nullptr) {
        return false;
    }
    const bool taken = scene->get<kelvora::NickName>().resetName(name.toStdString());
    // Absorbed before refreshPresentation(), which compares what the effects manager holds; this
    // runs for a refused name too.
    scene->get<kelvora::TeXiaoManager>().absorb(scene->presentation().take());
    game_.panels_.refresh();
    game_.refreshPresentation();
    return taken;
}

void GameActions::logout() {
    StartUp* startUp = game_.start_.startUp();
    if (!game_.scene_ || startUp == nullptr) {
        return;
    }
    kelvora::LogOuts(*game_.scene_, startUp->store(), startUp->compliance(),
                     [] { QCoreApplication::quit(); });
}

void GameActions::openPanel(const QString& name) {
    press("Const.PlayOpenAnimation", {name});
}

void GameActions::closePanel(const QString& name) {
    press("Const.PlayCloseAnimation", {name});
}
