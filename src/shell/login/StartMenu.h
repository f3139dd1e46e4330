#pragma once

#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/Fields.h"

#include "economy/platform/StoreAccount.h"
#include "engine/Controller.h"

namespace kelvora {

struct BuildSettings;

// Loads the main scene behind the start scene: the window's engine supplies
// one, tests script it.
class SceneLoader {
  public:
    virtual ~SceneLoader() = default;
    // Starts loading the next scene with its activation held back.
    virtual void startLoad() = 0;
    virtual float progress() const = 0;
    virtual void allowActivation() = 0;
    virtual bool done() const = 0;
};

struct StartMenuView {
    bool loadScreenVisible = false;
    float slider = 0;
    std::string text;        // "NN%"
    std::string dengLuText;  // login status
    static constexpr auto fields() {
        return std::make_tuple(field("loadScreenVisible", &StartMenuView::loadScreenVisible),
                               field("slider", &StartMenuView::slider),
                               field("text", &StartMenuView::text),
                               field("dengLuText", &StartMenuView::dengLuText));
    }
};

// What the start scene talks to; all outlive the controller.
struct StartMenuPlatform {
    StoreAccountProvider& store;
    ComplianceService& compliance;
    SceneLoader& loader;
    ClockIntegrity* integrity = nullptr;  // none: admits
    std::function<void()> quit;           // ends the application
};

// The start scene: brings up the store account, has the compliance service
// admit the player and loads the main scene behind a progress bar. Any
// refusal logs out and quits 2 s later. The account it keeps is handed to
// the main scene (LoggedInAccount).
class StartMenu : public Controller {
  public:
    StartMenu(Scene& scene, StartMenuPlatform platform, const BuildSettings& settings);
    void Start() override;
    void Update(float dt) override;

    void ScanLogin();
    void CallMethodAfterDelay(double delay);

    const std::optional<StoreAccount>& userInfo() const { return userInfo_; }
    LoggedInAccount account() const { return {userInfo_}; }
    const StartMenuView& view() const { return view_; }
    bool loading() const { return loading_; }
    bool loaded() const { return loaded_; }
    nlohmann::json PanelJson() const;

  private:
    void Login();
    void OnCompliance(int32_t code, const std::string& message);
    void StartLoad();
    void LoadStep();

    StartMenuPlatform platform_;
    StoreSdkSettings sdkSettings_;
    ComplianceService::Callback callback_;
    std::optional<StoreAccount> userInfo_;
    StartMenuView view_;
    bool loading_ = false;
    bool loadStarted_ = false;
    bool loaded_ = false;
    bool quitting_ = false;
};

// The logout button: leaves the store and the compliance service, saves and
// quits.
void LogOuts(Scene& scene, StoreAccountProvider& store, ComplianceService& compliance,
             const std::function<void()>& quit);

}  // namespace kelvora
