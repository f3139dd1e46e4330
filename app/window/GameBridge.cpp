/*
 * Takes the game from its loading steps to the main scene and hands what changed to the objects
 * QML reads. In the Start state startUpStep() advances the loading until a scene comes back; from
 * then on stepGame() moves the scene and publish() passes the outcome to the views. A press is
 * shown by showPressed() instead. An exception in a loading step, a game step or a publish ends in
 * fail(), which drops the scene, so later code must check scene_ or the state first.
 */
#include "GameBridge.h"

#include <QElapsedTimer>
#include <QQmlEngine>

#include "IconProvider.h"
#include "core/tables/Tables.h"
#include "feedback/effects/TeXiaoManager.h"
#include "feedback/sound/SoundManager.h"

namespace {

// Panels other than the fight are read a few times a second.
constexpr double kPanelInterval = 0.2;

}  // namespace

namespace {

GameBridge* g_running = nullptr;

}  // namespace

GameBridge* GameBridge::create(QQmlEngine* /*engine*/, QJSEngine* /*script*/) {
    QJSEngine::setObjectOwnership(g_running, QJSEngine::CppOwnership);
    return g_running;
}

QString GameBridge::iconCredits() {
    return ::iconCredits();
}

QString GameBridge::artCredits() {
    return StageArt::credits();
}

GameBridge::GameBridge(kelvora::Host& host, Options options, QObject* parent)
    : QObject(parent),
      host_(host),
      options_(std::move(options)),
      fight_(art_),
      clock_(*this),
      actions_(*this) {
    g_running = this;
    sounds_.setAudible(options_.audible);
    // Connected before begin(), so that a state change made inside it is passed on too.
    connect(&start_, &GameStart::stateChanged, this, &GameBridge::monsterFramesChanged);
    try {
        start_.begin(host_, options_.tablesDir, options_.quit);
    } catch (const std::exception& e) {
        fail(QString::fromUtf8(e.what()));
    }
}

GameBridge::~GameBridge() {
    // A bridge made later has taken the pointer over and must keep it.
    if (g_running == this) {
        g_running = nullptr;
    }
}

void GameBridge::advance(double dt) {
    if (start_.state() == GameStart::State::Start) {
        startUpStep(dt);
    } else if (start_.state() == GameStart::State::Main) {
        playFrame(dt);
    }
}

void GameBridge::startUpStep(double dt) {
    try {
        // An empty result means the loading goes on, and the rest waits for a later tick.
        if (auto made = start_.step(dt)) {
            scene_ = std::move(made);
            panels_.setScene(scene_.get());
            QElapsedTimer shown;
            shown.start();
            start_.showMain();  // QML makes the main screen in here
            mainScreenMs_ = static_cast<double>(shown.nsecsElapsed()) / 1e6;
            // Called after showMain(), since the tick length depends on the start's state: 16 ms
            // while loading, 33 or 50 ms after it.
            clock_.followInterval();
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
    // The panels were given a bare pointer, so it is taken back before the scene is destroyed.
    panels_.setScene(nullptr);
    scene_.reset();
    start_.showError(message);
}

void GameBridge::playFrame(double dt) {
    try {
        stepGame(dt);
    } catch (const std::exception& e) {
        fail(QString::fromUtf8(e.what()));
        // fail() has reset scene_, which publish() would dereference.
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
    // Bars run in scaled time: at a time scale of 2, a frame of 1/60 s moves them by 1/30 s.
    const auto step = static_cast<float>(dt * scene_->timeScale());
    fight_.tickBars(step);
}

void GameBridge::publish(double dt) {
    try {
        clock_.followBatterySaver();
        fight_.refreshFight(*scene_);
        fight_.refreshBuffs(*scene_);
        panelTimer_ += dt;
        // The excess is dropped, not carried: a publish of 0.5 s refreshes the panels once, not
        // twice.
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

QStringList GameBridge::monsterFrames() const {
    QStringList urls;
    if (!scene_) {
        return urls;
    }
    for (const auto& monster : scene_->get<const kelvora::Tables>().monsterExcelData) {
        const QString url = QString("image://icons/icon/%1").arg(monster.waiKuangId);
        // Qualities 0 and below have no frame, and repeats are skipped: 3, 3, 0, 5 gives two
        // addresses, in table order.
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
    // The last id catches what the count misses: one text gone and another added at the end leaves
    // the count as it was, but not the id.
    const PresentedKey key{now,
                           texts.size(),
                           texts.empty() ? 0 : texts.back().id,
                           shownEffects.size(),
                           shownEffects.empty() ? 0 : shownEffects.back().id,
                           clock_.batterySaver()};
    if (!(key == presented_)) {
        presented_ = key;
        floats_.refresh(effects, scene_->time(), clock_.batterySaver());
    }
    panels_.refreshShown();
}

// Reads the panels at once, without waiting for or resetting panelTimer_. The press's presentation
// is absorbed first, so that its new texts change the key refreshPresentation() compares.
void GameBridge::showPressed() {
    scene_->get<kelvora::TeXiaoManager>().absorb(scene_->presentation().take());
    clock_.followBatterySaver();
    fight_.refreshFight(*scene_);
    panels_.refresh();
    refreshPresentation();
    ++pressesAnswered_;
    Q_EMIT published();
}

void GameBridge::setBuildSettings(const kelvora::BuildSettings& settings) {
    if (start_.startUp() != nullptr && start_.state() == GameStart::State::Start) {
        start_.startUp()->setBuildSettings(settings);
    }
}
