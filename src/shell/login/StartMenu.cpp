/*
 * Takes the player from the start screen into the main scene, driven by delayed callbacks and a
 * per-frame step. Start leads to a check 1.5 s later: a current account begins the load directly,
 * while a fresh login first waits for the compliance callback. Refusals meet in
 * CallMethodAfterDelay, and admissions meet in StartLoad, which only raises a flag that Update
 * acts on. LogOuts stands apart and works on the services passed to it.
 */
#include "shell/login/StartMenu.h"

#include <exception>

#include <fmt/format.h>

#include "core/json/ViewJson.h"
#include "core/save/SaveRequest.h"
#include "core/text/Texts.h"
#include "economy/platform/BuildSettings.h"
#include "engine/Scene.h"

namespace kelvora {

StartMenu::StartMenu(Scene& scene, StartMenuPlatform platform, const BuildSettings& settings)
    : Controller(scene), platform_(std::move(platform)) {
    sdkSettings_.clientId = settings.storeClientId;
    sdkSettings_.clientToken = settings.storeClientToken;
    if (const auto missing = settings.missingForStore(); !missing.empty()) {
        scene.log(LogLevel::Warning,
                  fmt::format("store platform settings unset: {}", fmt::join(missing, ", ")));
    }
    callback_ = [this](int32_t code, const std::string& message) { OnCompliance(code, message); };
    scene.actions().addPanel("StartMenu", [this] { return PanelJson(); });
}

void StartMenu::Start() {
    platform_.store.init(sdkSettings_);
    // Set before ScanLogin, because the answer to a later compliance startup arrives through this
    // callback.
    platform_.compliance.setCallback(callback_);
    ScanLogin();
}

void StartMenu::ScanLogin() {
    scene().scheduler().after(1.5, [this] {
        try {
            if (platform_.integrity != nullptr && !platform_.integrity->admit()) {
                CallMethodAfterDelay(2);
                return;
            }
            platform_.store.currentAccount([this](std::optional<StoreAccount> current) {
                if (current) {
                    view_.dengLuText = "已登录账号";
                    userInfo_ = std::move(current);
                    StartLoad();
                    return;
                }
                Login();
            });
        } catch (const std::exception& e) {
            scene().error(fmt::format("获取用户信息失败 {}", e.what()));
        }
    });
}

void StartMenu::Login() {
    platform_.store.login({"public_profile"}, [this](LoginResult result) {
        switch (result.outcome) {
            case LoginOutcome::Success:
                // A success may still carry no account; it counts as a refusal, since the lines
                // below dereference userInfo_.
                if (!result.account) {
                    scene().error("获取用户信息失败 no account");
                    CallMethodAfterDelay(2);
                    return;
                }
                userInfo_ = std::move(result.account);
                scene().info("登录成功，当前用户 ID：" + userInfo_->unionId);
                // No load starts here: OnCompliance does that once the service reports the
                // admitted code.
                platform_.compliance.startup(userInfo_->unionId);
                return;
            case LoginOutcome::Cancelled:
                scene().info("用户取消登录");
                break;
            case LoginOutcome::Failed:
                scene().error(fmt::format("登录失败，出现异常：{}", result.error));
                break;
        }
        // Reached by the cancelled and failed outcomes only; each success path has returned above.
        CallMethodAfterDelay(2);
    });
}

void StartMenu::OnCompliance(int32_t code, const std::string& message) {
    scene().info(fmt::format("code: {} error Message: {}", code, message));
    if (code == kComplianceAdmitted) {
        view_.dengLuText = "已登录账号";
        StartLoad();
    } else {
        CallMethodAfterDelay(2);
    }
}

void StartMenu::CallMethodAfterDelay(double delay) {
    // The first refusal wins: later ones neither log out again nor schedule a second quit,
    // whatever delay they ask for.
    if (quitting_) {
        return;
    }
    quitting_ = true;
    platform_.store.logout();
    scene().scheduler().after(delay, [this] {
        if (platform_.quit) {
            platform_.quit();
        }
    });
}

void StartMenu::StartLoad() {
    // One load however many admissions arrive.
    if (!loading_ && !loaded_) {
        loading_ = true;
    }
}

void StartMenu::Update(float /*dt*/) {
    if (loading_) {
        LoadStep();
    }
}

void StartMenu::LoadStep() {
    // LoadStep runs every frame while loading, so this flag keeps startLoad to a single call.
    if (!loadStarted_) {
        loadStarted_ = true;
        view_.loadScreenVisible = true;
        platform_.loader.startLoad();
    }
    // Checked before the progress, so the frame that finds the load done leaves the bar as last
    // drawn and ends the polling.
    if (platform_.loader.done()) {
        loading_ = false;
        loaded_ = true;
        return;
    }
    const float progress = platform_.loader.progress();
    // Activation is held back until progress reaches 0.9, so that point already shows as full: 0.5
    // puts the slider at 0.5, 0.9 puts it at 1. The permission is repeated each frame until done()
    // holds.
    if (progress >= 0.9F) {
        view_.slider = 1;
        view_.text = "100%";
        platform_.loader.allowActivation();
    } else {
        view_.slider = progress;
        view_.text = FloatText(progress * 100) + "%";
    }
}

nlohmann::json StartMenu::PanelJson() const {
    nlohmann::json j = viewToJson(view_);
    j["loggedIn"] = userInfo_.has_value();
    return j;
}

void LogOuts(Scene& scene, StoreAccountProvider& store, ComplianceService& compliance,
             const std::function<void()>& quit) {
    // Quitting comes last because it ends the application; the save has to be requested before it.
    store.logout();
    compliance.exit();
    RequestSave(scene);
    if (quit) {
        quit();
    }
}

}  // namespace kelvora
