#include "GameBridge.h"

#include <QCoreApplication>
#include <QQmlEngine>

#include "IconProvider.h"
#include "JsonVariant.h"
#include "attributes/SavedPlayer.h"
#include "combat/Fight.h"
#include "core/save/PlayerManager.h"
#include "core/save/SaveRequest.h"
#include "core/tables/Tables.h"
#include "feedback/effects/PanelAnimation.h"
#include "feedback/effects/TeXiaoManager.h"
#include "feedback/panels/PanelSwitching.h"
#include "feedback/panels/Profile.h"
#include "feedback/panels/RichText.h"
#include "feedback/panels/ShellControllers.h"
#include "feedback/sound/SoundManager.h"
#include "feedback/tutorial/TutorialManager.h"
#include "shell/login/StartMenu.h"

#include <algorithm>
#include <set>

namespace {

// Panels other than the fight are read a few times a second.
constexpr double kPanelInterval = 0.2;
constexpr double kLongestFrame = 0.5;
// The game clock's tick: what changed is shown at most 30 times a second, or
// 20 with the battery saver; each tick plays the whole frames of kFrame due.
// At 60 a second the software renderer's frames cost twice the CPU for
// numbers rising a little more smoothly.
constexpr int kTickMs = 33;
constexpr int kSaverTickMs = 50;
// The start screen's loading steps come one a tick, each behind a frame of
// the bar: quicker ticks there start the game sooner.
constexpr int kStartTickMs = 16;
// While a save written at the pause is still on the worker, its completion
// is collected this often; then nothing runs.
constexpr int kDrainMs = 50;

}  // namespace

namespace {

GameBridge* g_running = nullptr;

}  // namespace

GameBridge* GameBridge::create(QQmlEngine* /*engine*/, QJSEngine* /*script*/) {
    QJSEngine::setObjectOwnership(g_running, QJSEngine::CppOwnership);
    return g_running;
}

QString GameBridge::stateName(State state) {
    switch (state) {
        case State::Start:
            return QStringLiteral("start");
        case State::Main:
            return QStringLiteral("main");
        case State::Error:
            return QStringLiteral("error");
    }
    return {};
}

QString GameBridge::iconCredits() {
    return ::iconCredits();
}

QString GameBridge::artCredits() {
    return StageArt::credits();
}

GameBridge::GameBridge(kelvora::Host& host, Options options, QObject* parent)
    : QObject(parent), host_(host), options_(std::move(options)), fight_(art_) {
    g_running = this;
    clock_.start();
    sounds_.setAudible(options_.audible);
    try {
        startUp_ = std::make_unique<StartUp>(host_, options_.tablesDir, [this] {
            host_.log(kelvora::LogLevel::Info, "login refused: quitting");
            if (options_.quit) {
                options_.quit();
            }
        });
    } catch (const std::exception& e) {
        fail(QString::fromUtf8(e.what()));
    }
}

GameBridge::~GameBridge() {
    if (g_running == this) {
        g_running = nullptr;
    }
}

void GameBridge::attach(QQuickWindow* window) {
    attached_ = true;
    // The game runs on its own clock, not the render loop's: Qt draws a frame
    // only when a shown item changed, so a still screen costs nothing.
    connect(window, &QWindow::visibilityChanged, this, [this](QWindow::Visibility v) {
        notifyWindowShown(v != QWindow::Hidden && v != QWindow::Minimized);
    });
    gameTimer_.setTimerType(Qt::PreciseTimer);
    connect(&gameTimer_, &QTimer::timeout, this, [this] {
        const double elapsed = static_cast<double>(clock_.nsecsElapsed()) / 1e9;
        clock_.restart();
        tick(elapsed);
    });
    // Started with the bridge: the start scene's login wait also counts the
    // time Qt took to load the window.
    if (!clock_.isValid()) {
        clock_.start();
    }
    if (!background_) {
        gameTimer_.start(tickInterval());
    }
}

int GameBridge::tickInterval() const {
    if (state_ == State::Start) {
        return kStartTickMs;
    }
    return batterySaver_ ? kSaverTickMs : kTickMs;
}

void GameBridge::advance(double dt) {
    if (state_ == State::Start) {
        startUpStep(dt);
    } else if (state_ == State::Main) {
        playFrame(dt);
    }
}

void GameBridge::tick(double elapsed) {
    if (background_) {
        return;
    }
    if (state_ == State::Start) {
        // One loading step a tick, each behind a shown frame of the bar.
        frames_.reset();
        startUpStep(std::min(elapsed, kLongestFrame));
        return;
    }
    if (state_ != State::Main) {
        return;
    }
    const int frames = frames_.take(elapsed);
    if (frames == 0) {
        return;
    }
    try {
        for (int i = 0; i < frames && scene_; ++i) {
            stepGame(kFrame);
        }
    } catch (const std::exception& e) {
        fail(QString::fromUtf8(e.what()));
        return;
    }
    publish(frames * kFrame);
}

void GameBridge::startUpStep(double dt) {
    try {
        startUp_->frame(dt);
        const kelvora::StartMenuView& view = startUp_->view();
        const QString login = QString::fromStdString(view.dengLuText);
        const QString text = QString::fromStdString(view.text);
        if (login != loginText_ || text != loadText_ || view.slider != loadProgress_) {
            loginText_ = login;
            loadText_ = view.loadScreenVisible ? text : QString();
            loadProgress_ = view.slider;
            Q_EMIT startChanged();
        }
        if (startUp_->finished()) {
            scene_ = startUp_->takeMainScene();
            panels_.setScene(scene_.get());
            state_ = State::Main;
            QElapsedTimer made;
            made.start();
            Q_EMIT stateChanged();  // QML makes the main screen in here
            mainScreenMs_ = static_cast<double>(made.nsecsElapsed()) / 1e6;
            if (gameTimer_.isActive()) {
                gameTimer_.setInterval(tickInterval());
            }
            fight_.refreshFight(*scene_);
            panels_.refresh();
            refreshPresentation();
            // The main screen was made just now, its panels hidden: each reads
            // its view once here, behind the loading bar's last frame, so a
            // panel's first opening lays out only what changed since.
            panels_.reloadViews();
        }
    } catch (const std::exception& e) {
        fail(QString::fromUtf8(e.what()));
    }
}

void GameBridge::fail(const QString& message) {
    host_.log(kelvora::LogLevel::Error, "start failed: " + message.toStdString());
    errorText_ = message;
    state_ = State::Error;
    panels_.setScene(nullptr);
    scene_.reset();
    Q_EMIT stateChanged();
}

void GameBridge::playFrame(double dt) {
    try {
        stepGame(dt);
    } catch (const std::exception& e) {
        fail(QString::fromUtf8(e.what()));
        return;
    }
    publish(dt);
}

void GameBridge::stepGame(double dt) {
    scene_->frame(dt);
    auto& effects = scene_->get<kelvora::TeXiaoManager>();
    effects.absorb(scene_->presentation().take());
    for (const auto& cue : scene_->get<kelvora::SoundManager>().takeCues()) {
        sounds_.play(cue);
    }
    const auto step = static_cast<float>(dt * scene_->timeScale());
    fight_.tickBars(step);
}

void GameBridge::publish(double dt) {
    try {
        followBatterySaver();
        fight_.refreshFight(*scene_);
        fight_.refreshBuffs(*scene_);
        panelTimer_ += dt;
        if (panelTimer_ >= kPanelInterval) {
            panelTimer_ = 0;
            panels_.refresh();
        }
        refreshPresentation();
    } catch (const std::exception& e) {
        fail(QString::fromUtf8(e.what()));
        return;
    }
    Q_EMIT published();
}

void GameBridge::followBatterySaver() {
    const auto* setting = scene_->find<kelvora::Setting>();
    const bool on = setting != nullptr && setting->shengDian();
    if (on == batterySaver_) {
        return;
    }
    batterySaver_ = on;
    if (gameTimer_.isActive()) {
        gameTimer_.setInterval(tickInterval());
    }
    Q_EMIT batterySaverChanged();
}

QStringList GameBridge::monsterFrames() const {
    QStringList urls;
    if (!scene_) {
        return urls;
    }
    for (const auto& monster : scene_->get<const kelvora::Tables>().monsterExcelData) {
        const QString url = QString("image://icons/icon/%1").arg(monster.waiKuangId);
        if (monster.waiKuangId > 0 && !urls.contains(url)) {
            urls.append(url);
        }
    }
    return urls;
}

void GameBridge::refreshPresentation() {
    auto& effects = scene_->get<kelvora::TeXiaoManager>();
    const double now = scene_->time();
    // Poses follow game time only: a press between two ticks that adds or
    // takes no floating text or effect leaves every row as it is.
    const auto& texts = effects.floating().items();
    const auto& shownEffects = effects.effects();
    const PresentedKey key{now,
                           texts.size(),
                           texts.empty() ? 0 : texts.back().id,
                           shownEffects.size(),
                           shownEffects.empty() ? 0 : shownEffects.back().id,
                           batterySaver_};
    if (!(key == presented_)) {
        presented_ = key;
        floats_.refresh(effects, scene_->time(), batterySaver_);
    }
    panels_.refreshShown();
}

bool GameBridge::act(const QString& action, const QStringList& args) {
    kelvora::ActionArgs list;
    for (const auto& a : args) {
        list.push_back(a.toStdString());
    }
    try {
        scene_->actions().press(action.toStdString(), list);
    } catch (const kelvora::ActionError& e) {
        host_.log(kelvora::LogLevel::Warning, std::string("window: ") + e.what());
        return false;
    }
    return true;
}

void GameBridge::showPressed() {
    scene_->get<kelvora::TeXiaoManager>().absorb(scene_->presentation().take());
    followBatterySaver();
    fight_.refreshFight(*scene_);
    panels_.refresh();
    refreshPresentation();
    ++pressesAnswered_;
    Q_EMIT published();
}

bool GameBridge::press(const QString& action, const QStringList& args) {
    if (!scene_ || !act(action, args)) {
        return false;
    }
    // Show the answer in the same frame the button was pressed.
    showPressed();
    return true;
}

bool GameBridge::pressAll(const QVariantList& presses) {
    if (!scene_) {
        return false;
    }
    bool all = true;
    bool any = false;
    for (const QVariant& press : presses) {
        const QVariantList p = press.toList();
        const bool taken = !p.isEmpty() && act(p.value(0).toString(), p.value(1).toStringList());
        all = all && taken;
        any = any || taken;
    }
    // Every view is read again once, not once a press.
    if (any) {
        showPressed();
    }
    return all;
}

bool GameBridge::hasAction(const QString& action) const {
    return scene_ && scene_->actions().hasAction(action.toStdString());
}

bool GameBridge::renameHero(const QString& name) {
    if (!scene_) {
        return false;
    }
    const bool taken = scene_->get<kelvora::NickName>().resetName(name.toStdString());
    scene_->get<kelvora::TeXiaoManager>().absorb(scene_->presentation().take());
    panels_.refresh();
    refreshPresentation();
    return taken;
}

void GameBridge::logout() {
    if (!scene_ || !startUp_) {
        return;
    }
    kelvora::LogOuts(*scene_, startUp_->store(), startUp_->compliance(),
                     [] { QCoreApplication::quit(); });
}

void GameBridge::openPanel(const QString& name) {
    press("Const.PlayOpenAnimation", {name});
}

void GameBridge::closePanel(const QString& name) {
    press("Const.PlayCloseAnimation", {name});
}

void GameBridge::setBuildSettings(const kelvora::BuildSettings& settings) {
    if (startUp_ && state_ == State::Start) {
        startUp_->setBuildSettings(settings);
    }
}

void GameBridge::notifyApplicationState(Qt::ApplicationState state) {
    // Inactive is a shown window without the focus (a phone's pulled-down
    // shade, another window on a desktop): it loses the focus and plays on.
    // Suspended or hidden is the background.
    appState_ = state;
    followState();
}

void GameBridge::notifyWindowShown(bool shown) {
    windowShown_ = shown;
    followState();
}

void GameBridge::followState() {
    const bool shown = appState_ == Qt::ApplicationActive || appState_ == Qt::ApplicationInactive;
    // Going: the focus goes first, then the pause; coming back: the resume,
    // then the focus.
    setBackground(!shown || !windowShown_);
    if (!background_) {
        setFocus(appState_ == Qt::ApplicationActive);
    }
}

void GameBridge::setFocus(bool focused) {
    if (focused == focused_) {
        return;
    }
    focused_ = focused;
    if (scene_) {
        scene_->notifyFocus(focused);
    }
}

void GameBridge::setBackground(bool background) {
    if (background == background_) {
        return;
    }
    if (background) {
        setFocus(false);
    }
    background_ = background;
    if (scene_) {
        scene_->notifyPause(background);
    }
    if (background) {
        gameTimer_.stop();
        drainSaves();
        return;
    }
    // The time away is the resume handler's offline earnings, not frames.
    frames_.reset();
    clock_.restart();
    if (attached_) {
        gameTimer_.start(tickInterval());
    }
}

void GameBridge::drainSaves() {
    // The pause's save runs on the worker; its completion (and a queued save
    // after it) is collected here until the worker is idle, then nothing runs.
    if (!background_ || !scene_ || scene_->tasks().idle()) {
        return;
    }
    scene_->tasks().pollCompleted();
    QTimer::singleShot(kDrainMs, this, [this] { drainSaves(); });
}

void GameBridge::finalSave() {
    if (!scene_) {
        return;
    }
    kelvora::RequestSave(*scene_);
    scene_->finishBackgroundWork();
    host_.log(kelvora::LogLevel::Info, "final save done");
}
