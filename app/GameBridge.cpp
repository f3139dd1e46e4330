/*
 * Carries a kelvora::Scene to a Qt window by copying its state into properties and row models.
 * advance() is the clock: in state "start" it works through the load phases, in "main" it plays a
 * frame and then refreshes what the window reads, and in "error" it does nothing. The refresh
 * functions read scene_ without testing it, so they run after the load has built it, while the
 * entry points for the window test it first. fail() drops the scene and ends play. press()
 * refreshes at once, so an answer doesn't wait for the next frame.
 */
#include "GameBridge.h"

#include "JsonVariant.h"
#include "core/save/PlayerManager.h"
#include "core/save/SaveRequest.h"
#include "core/tables/Loader.h"
#include "shell/MainScene.h"
#include "shell/effects/PanelAnimation.h"
#include "shell/effects/TeXiaoManager.h"
#include "shell/panels/PanelSwitching.h"
#include "shell/panels/Profile.h"
#include "shell/panels/RichText.h"
#include "shell/panels/ShellControllers.h"
#include "shell/sound/SoundManager.h"
#include "shell/tutorial/TutorialManager.h"

#include <QDateTime>
#include <set>

namespace {

// Seconds of start time that pass before the login text appears and loading begins.
constexpr double kAccountWait = 1.5;
// Canvas units (a 1080-wide design) to the window's 540-wide logical pixels.
constexpr float kCanvasToWindow = 0.5F;
// The log is a small-print list: its size tags read smaller than on the canvas.
constexpr float kLogScale = 0.36F;
// Panels other than the fight are read a few times a second.
constexpr double kPanelInterval = 0.2;

// With no default label, a compiler can warn when a style is added. Tip leaves the switch and
// shares the last return, which also covers a value outside the enum.
const char* styleName(kelvora::FloatStyle style) {
    switch (style) {
        case kelvora::FloatStyle::Rect:
            return "rect";
        case kelvora::FloatStyle::Fighter:
            return "fighter";
        case kelvora::FloatStyle::Tip:
            break;
    }
    return "tip";
}

// Kinds other than death and victory read as "attack", so a new kind needs its own case here to
// look different.
const char* effectName(kelvora::PresentationKind kind) {
    switch (kind) {
        case kelvora::PresentationKind::DeathEffect:
            return "death";
        case kelvora::PresentationKind::VictoryEffect:
            return "victory";
        default:
            return "attack";
    }
}

// Compares the three values handed to UpdateHealthBar(). A key missing from both maps counts as
// equal, so two empty maps are the same target.
bool sameTarget(const QVariantMap& a, const QVariantMap& b) {
    return a.value("cur") == b.value("cur") && a.value("max") == b.value("max") &&
           a.value("seconds") == b.value("seconds");
}

}  // namespace

GameBridge::GameBridge(kelvora::Host& host, Options options, QObject* parent)
    : QObject(parent),
      host_(host),
      options_(std::move(options)),
      monsters_({"name", "hpText", "iconPath", "fill", "trail", "isDead"}, "name"),
      floaters_(
          {"uid", "text", "style", "target", "x", "y", "dy", "scale", "alpha", "red", "fontSize"},
          "uid"),
      effects_({"uid", "kind", "target", "age"}, "uid") {
    // Without ownClock no timer is set up, and time moves only when the caller steps the bridge,
    // as the scripted runs do with tick().
    if (options_.ownClock) {
        timer_.setTimerType(Qt::PreciseTimer);
        // 16 ms is just the asked-for interval. The step is measured with clock_, so a late
        // timeout gives a longer dt rather than a slower game.
        timer_.setInterval(16);
        connect(&timer_, &QTimer::timeout, this, [this] {
            const double dt = static_cast<double>(clock_.nsecsElapsed()) / 1e9;
            clock_.restart();
            advance(dt);
        });
        // The clock starts before the timer, so the first timeout has a start point to measure
        // from.
        clock_.start();
        timer_.start();
    }
}

GameBridge::~GameBridge() = default;

void GameBridge::advance(double dt) {
    if (state_ == "start") {
        startUpStep(dt);
    } else if (state_ == "main") {
        playFrame(dt);
    }
}

void GameBridge::setLoad(double progress) {
    // Once the load is nine-tenths done the bar jumps to full.
    if (progress >= 0.9) {
        progress = 1.0;
    }
    loadProgress_ = progress;
    // Seven significant digits of a float hide the rounding of the product: 0.35 shows as "35%",
    // and 0.9, raised to 1 above, as "100%".
    loadText_ = QString::number(static_cast<float>(progress * 100), 'g', 7) + "%";
    Q_EMIT startChanged();
}

void GameBridge::startUpStep(double dt) {
    startElapsed_ += dt;
    // A negative phase means the account wait is still running.
    if (loadPhase_ < 0) {
        if (startElapsed_ < kAccountWait) {
            return;
        }
        // The local account is always logged in.
        loginText_ = "已登录账号";
        loadPhase_ = 0;
        setLoad(0);
        // Returning before the first load step gives the window a chance to show 0% before the
        // tables are read, which blocks this thread.
        return;
    }
    loadStep();
}

// Runs one blocking phase a call, so the bar can be drawn in between: 0 reads the tables (35%), 1
// builds the scene (70%), 2 starts it (100%), and 3 switches to the main screen.
void GameBridge::loadStep() {
    try {
        switch (loadPhase_) {
            case 0:
                tables_ = kelvora::loadTables(options_.tablesDir.toStdString());
                setLoad(0.35);
                break;
            case 1: {
                scene_ = std::make_unique<kelvora::Scene>(host_);
                // Needs tables_ from phase 0.
                kelvora::buildMainScene(*scene_, tables_);
                if (scene_->find<kelvora::PlayerManager>() == nullptr) {
                    host_.log(kelvora::LogLevel::Warning,
                              "main scene has no player holder; playing a fresh record");
                    scene_->add<kelvora::PlayerManager>();
                }
                // A missing TutorialManager is taken as the sign that the shell controllers have
                // not been added, so a scene that has one doesn't get a second set.
                if (scene_->find<kelvora::TutorialManager>() == nullptr) {
                    kelvora::ShellOptions shell;
                    // Taken from the clock, so cosmetic randomness differs from one start to the
                    // next.
                    shell.cosmeticSeed = static_cast<uint64_t>(QDateTime::currentMSecsSinceEpoch());
                    kelvora::addShellControllers(*scene_, shell);
                }
                setLoad(0.7);
                break;
            }
            case 2:
                // Comes a phase after the additions above, so the parts added as a fallback are in
                // the scene when it starts.
                scene_->start();
                setLoad(0.9);
                break;
            default:
                state_ = "main";
                Q_EMIT stateChanged();
                // The models are filled here, ahead of the first played frame. An exception from a
                // refresh still reaches fail() through the catch below.
                refreshFight();
                refreshPanels();
                refreshPresentation();
                return;
        }
        // Reached when a phase has succeeded; a throw skips it and ends the start in fail().
        ++loadPhase_;
    } catch (const std::exception& e) {
        fail(QString::fromUtf8(e.what()));
    }
}

void GameBridge::fail(const QString& message) {
    host_.log(kelvora::LogLevel::Error, "start failed: " + message.toStdString());
    errorText_ = message;
    state_ = "error";
    // Destroys the scene, so no reference into it may be used after fail(). The message and state
    // are set before the signal, because its handlers read them.
    scene_.reset();
    Q_EMIT stateChanged();
}

// The order matters: the scene moves first, then its queued events and sounds are taken, then the
// bars move, and the refreshes read the result last.
void GameBridge::playFrame(double dt) {
    try {
        scene_->frame(dt);
        auto& effects = scene_->get<kelvora::TeXiaoManager>();
        // What the frame queued goes to the manager before refreshPresentation() reads it, so a
        // hit and its floating text show in the same frame.
        effects.absorb(scene_->presentation().take());
        for (const auto& cue : scene_->get<kelvora::SoundManager>().takeCues()) {
            sounds_.play(cue);
        }
        // Bars follow the game's speed: at a time scale of 2, a 0.016 s frame moves them by 0.032
        // s. The panel timer below runs on unscaled time.
        const auto step = static_cast<float>(dt * scene_->timeScale());
        heroBar_.tick(step);
        for (auto& [name, bar] : monsterBars_) {
            bar.tick(step);
        }
        refreshFight();
        panelTimer_ += dt;
        if (panelTimer_ >= kPanelInterval) {
            // The remainder is dropped, not carried over, so the gap is at least 0.2 s: with 0.016
            // s frames, 13 of them, or 0.208 s.
            panelTimer_ = 0;
            refreshPanels();
        }
        refreshPresentation();
    } catch (const std::exception& e) {
        fail(QString::fromUtf8(e.what()));
    }
}

void GameBridge::refreshFight() {
    auto& actions = scene_->actions();
    if (!hasPanel("Fight")) {
        return;  // the fight screen shows what is missing
    }
    nlohmann::json view = actions.panel("Fight");
    // The log goes to the list line by line, never as one label.
    std::string text = view.value("fightText", std::string());
    view.erase("fightText");
    // logSeen_ is the part of the fight's text already in the list. If the text no longer starts
    // with it, the fight has emptied its log, and the list starts again from nothing.
    if (text.size() < logSeen_.size() || text.compare(0, logSeen_.size(), logSeen_) != 0) {
        log_.clear();
        logSeen_.clear();
    }
    // Only finished lines are taken over. With "a\n" seen and "a\nb\nc" as the text, end is 3, "b"
    // is added, logSeen_ becomes "a\nb\n" and "c" waits for its newline.
    const size_t end = text.rfind('\n');
    if (end != std::string::npos && end + 1 > logSeen_.size()) {
        QStringList lines;
        size_t at = logSeen_.size();
        while (at <= end) {
            // This search can't fail, since at is not past end and a newline stands at end.
            const size_t nl = text.find('\n', at);
            lines.append(QString::fromStdString(
                kelvora::RichTextToHtml(std::string_view(text).substr(at, nl - at), kLogScale)));
            at = nl + 1;
        }
        logSeen_.assign(text, 0, end + 1);
        log_.append(lines);
    }

    const QVariantMap hero =
        toVariant(view.value("playerHPSlider", nlohmann::json::object())).toMap();
    // The bar gets a target only when it differs from the last one, so a movement under way is not
    // handed the same target again on each frame.
    if (!sameTarget(hero, heroTarget_)) {
        heroTarget_ = hero;
        heroBar_.UpdateHealthBar(hero.value("cur").toFloat(), hero.value("max").toFloat(),
                                 hero.value("seconds").toFloat());
    }
    // Both maps are built anew from the monsters now in view, so the bars of those that left are
    // dropped. Names are the keys here and in the row model, so they must be unique within a
    // group.
    std::vector<QVariantMap> rows;
    std::map<std::string, kelvora::XueTiaoHuanChong> bars;
    std::map<std::string, QVariantMap> targets;
    for (const auto& m : view.value("monsters", nlohmann::json::array())) {
        const std::string name = m.value("name", std::string());
        const QVariantMap target = toVariant(m.value("hpBar", nlohmann::json::object())).toMap();
        kelvora::XueTiaoHuanChong bar =
            monsterBars_.count(name) ? monsterBars_[name] : kelvora::XueTiaoHuanChong{};
        if (!monsterTargets_.count(name) || !sameTarget(monsterTargets_[name], target)) {
            bar.UpdateHealthBar(target.value("cur").toFloat(), target.value("max").toFloat(),
                                target.value("seconds").toFloat());
        }
        rows.push_back({{"name", QString::fromStdString(name)},
                        {"hpText", QString::fromStdString(m.value("hpText", std::string()))},
                        {"iconPath", QString::fromStdString(m.value("iconPath", std::string()))},
                        {"fill", bar.fill()},
                        {"trail", bar.trailFill()},
                        {"isDead", m.value("isDead", false)}});
        bars[name] = bar;
        targets[name] = target;
    }
    // Replaced after the loop, because the loop reads the old bars and targets.
    monsterBars_ = std::move(bars);
    monsterTargets_ = std::move(targets);
    monsters_.setRows(std::move(rows));
    fight_ = toVariant(view).toMap();
    Q_EMIT fightChanged();
    Q_EMIT barsChanged();
}

void GameBridge::refreshPanels() {
    // Only the panels these screens draw: the long lists of other panels are
    // read through panel(name) when they open.
    static const std::set<std::string> kShown = {"ShowBuff",     "Setting",      "GeRenXinXi",
                                                 "LiXianShouYi", "SoundManager", "Maps"};
    QVariantMap all;
    for (const auto& name : scene_->actions().panelNames()) {
        if (!kShown.contains(name)) {
            continue;
        }
        // Each panel is caught on its own: one that throws is stored as a map with an "error"
        // text, and the others still arrive.
        try {
            all.insert(QString::fromStdString(name), toVariant(scene_->actions().panel(name)));
        } catch (const std::exception& e) {
            all.insert(QString::fromStdString(name), QVariantMap{{"error", e.what()}});
        }
    }
    panels_ = all;
    Q_EMIT panelsChanged();
}

void GameBridge::refreshPresentation() {
    auto& effects = scene_->get<kelvora::TeXiaoManager>();
    const double now = scene_->time();
    std::vector<QVariantMap> rows;
    for (const auto& item : effects.floating().items()) {
        // The pose is worked out from the item and the scene's time, not stepped, so a second
        // refresh at the same time, as after press(), moves nothing.
        const auto pose = kelvora::FloatingTexts::pose(item, now);
        // The id goes as text, because a QML number holds whole numbers exactly only up to 2^53.
        // Positions are halved, so x 200 on the canvas is 100 in the window. "red" is true when
        // the colour has no green at all.
        rows.push_back({{"uid", QString::number(item.id)},
                        {"text", QString::fromStdString(item.text)},
                        {"style", styleName(item.style)},
                        {"target", QString::fromStdString(item.target)},
                        {"x", item.x * kCanvasToWindow},
                        {"y", item.y * kCanvasToWindow},
                        {"dy", pose.dy * kCanvasToWindow},
                        {"scale", pose.scale},
                        {"alpha", pose.alpha},
                        {"red", item.color.g == 0.0F},
                        {"fontSize", item.fontSize * kCanvasToWindow}});
    }
    floaters_.setRows(std::move(rows));
    std::vector<QVariantMap> fx;
    for (const auto& e : effects.effects()) {
        // The age is in seconds of scene time, so it stands still when that does.
        fx.push_back({{"uid", QString::number(e.id)},
                      {"kind", effectName(e.kind)},
                      {"target", QString::fromStdString(e.target)},
                      {"age", now - e.born}});
    }
    effects_.setRows(std::move(fx));

    QVariantMap shown;
    for (const auto& [name, s] : scene_->get<kelvora::PanelAnimation>().panels()) {
        shown.insert(QString::fromStdString(name),
                     QVariantMap{{"shown", s.shown}, {"scale", s.scale}});
    }
    // This runs on every frame, so the signal is sent only when a shown flag or a scale has
    // changed; the tutorial below does the same.
    if (shown != shownPanels_) {
        shownPanels_ = shown;
        Q_EMIT shownPanelsChanged();
    }
    const QVariantMap tutorial =
        toVariant(scene_->get<kelvora::TutorialManager>().PanelJson()).toMap();
    if (tutorial != tutorial_) {
        tutorial_ = tutorial;
        Q_EMIT tutorialChanged();
    }
}

// Tab 1 is the answer until a scene with a tab controller exists.
int GameBridge::currentTab() const {
    if (!scene_) {
        return 1;
    }
    const auto* tabs = scene_->find<kelvora::UIQieHuan>();
    return tabs == nullptr ? 1 : tabs->currentTab();
}

// Returns false without a scene or when the registry refuses the action with an ActionError, which
// is logged. Nothing is refreshed in either case.
bool GameBridge::press(const QString& action, const QStringList& args) {
    if (!scene_) {
        return false;
    }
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
    // Show the answer in the same frame the button was pressed.
    scene_->get<kelvora::TeXiaoManager>().absorb(scene_->presentation().take());
    refreshFight();
    // Reads the panels now instead of waiting for the 0.2 s timer, which is left as it is.
    refreshPanels();
    refreshPresentation();
    return true;
}

// Reads the panel from the scene at the time of the call, not from panels_, so it also serves
// panels that refreshPanels() leaves out. An unknown name gives an empty QVariant.
QVariant GameBridge::panel(const QString& name) {
    if (!scene_ || !hasPanel(name)) {
        return {};
    }
    return toVariant(scene_->actions().panel(name.toStdString()));
}

bool GameBridge::hasPanel(const QString& name) const {
    if (!scene_) {
        return false;
    }
    const auto names = scene_->actions().panelNames();
    return std::find(names.begin(), names.end(), name.toStdString()) != names.end();
}

bool GameBridge::hasAction(const QString& action) const {
    return scene_ && scene_->actions().hasAction(action.toStdString());
}

// The refreshes run whether or not the name was taken, so a message queued for a refused name
// shows as well.
bool GameBridge::renameHero(const QString& name) {
    if (!scene_) {
        return false;
    }
    const bool taken = scene_->get<kelvora::NickName>().resetName(name.toStdString());
    scene_->get<kelvora::TeXiaoManager>().absorb(scene_->presentation().take());
    refreshPanels();
    refreshPresentation();
    return taken;
}

// Goes through press(), so the screen is refreshed in the same call; a refusal is logged there and
// not passed on.
void GameBridge::openPanel(const QString& name) {
    press("Const.PlayOpenAnimation", {name});
}

void GameBridge::closePanel(const QString& name) {
    press("Const.PlayCloseAnimation", {name});
}

double GameBridge::panelScale(const QString& name) const {
    return scene_ ? scene_->get<kelvora::PanelAnimation>().scale(name.toStdString()) : 1.0;
}

// Focus and pause are opposites: inactive sends focus false and pause true.
void GameBridge::notifyApplicationState(bool active) {
    if (!scene_) {
        return;
    }
    scene_->notifyFocus(active);
    scene_->notifyPause(!active);
}

void GameBridge::finalSave() {
    if (!scene_) {
        return;
    }
    // Stopped first, so the bridge's own clock plays no further frame once the save is asked for.
    timer_.stop();
    // The request must come before finishBackgroundWork(), which waits for the write; the other
    // way round, the call could return with the save still pending.
    kelvora::RequestSave(*scene_);
    scene_->finishBackgroundWork();
}
