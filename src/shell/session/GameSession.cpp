/*
 * Owns one scene at a time and drives it in step with the manual host's clock. build creates,
 * paces and starts the scene, while frame moves the clock and then the scene. restart and the
 * destructor first write folded saves and wait for background work. Totals survive a restart
 * because the counts of ended scenes are kept apart from those of the live one.
 */
#include "shell/session/GameSession.h"

#include <stdexcept>

#include <cmath>

#include "combat/Fight.h"
#include "core/save/PlayerSaveProgress.h"
#include "core/save/SaveRequest.h"

namespace kelvora {

GameSession::GameSession(ManualHost& host, std::shared_ptr<const Tables> tables,
                         MainSceneOptions options, SceneSettings settings)
    : host_(host), tables_(std::move(tables)), options_(options), settings_(settings) {
    build();
}

GameSession::~GameSession() {
    if (scene_) {
        writeFolded();
        scene_->finishBackgroundWork();
    }
}

void GameSession::build() {
    scene_ = std::make_unique<Scene>(host_, settings_);
    buildMainScene(*scene_, tables_, options_);
    // A fresh saver knows nothing of the session's pacing, so it is applied here, before the scene
    // starts.
    if (auto* saver = scene_->find<PlayerSaveProgress>()) {
        saver->setPacing(pacing_);
    }
    scene_->start();
}

void GameSession::setSavePacing(std::optional<SavePacing> pacing) {
    pacing_ = std::move(pacing);
    if (auto* saver = scene_->find<PlayerSaveProgress>()) {
        saver->setPacing(pacing_);
    }
}

void GameSession::writeFolded() {
    if (auto* saver = scene_->find<PlayerSaveProgress>()) {
        saver->saveFoldedNow();
    }
}

void GameSession::frame(double dt) {
    // The scene drops what a frame holds beyond its longest; the clock must
    // not move past the game, so a long frame is played in equal pieces.
    const double longest = scene_->settings().maxFrame;
    // With a longest frame of 0.1, a dt of 0.25 gives ceil(2.5) = 3 equal pieces. The small
    // subtraction keeps a quotient a hair above 3 from becoming 4.
    const auto pieces = dt > longest ? static_cast<int>(std::ceil(dt / longest - 1e-9)) : 1;
    const double piece = dt / pieces;
    for (int i = 0; i < pieces; ++i) {
        // Read again for each piece, since the frame before it may have changed the time scale.
        const double scaled = piece * scene_->timeScale();
        host_.advance(scaled);
        scene_->frame(piece);
        played_ += scaled;
    }
}

void GameSession::play(double gameSeconds, double frameLength) {
    // Written as a negated range so that NaN, which fails both comparisons, is rejected too.
    if (!(gameSeconds >= 0 && gameSeconds <= kMaxPlaySeconds)) {
        throw std::invalid_argument("a run is 0 to 1e9 game seconds");
    }
    if (!(frameLength >= kMinFrame && frameLength <= kMaxFrame)) {
        throw std::invalid_argument("a frame is 0.001 to 3600 seconds");
    }
    // Counted in whole frames so a run of N seconds is exactly N / frame frames.
    const auto frames = static_cast<long long>(gameSeconds / frameLength + 1e-9);
    // A remainder shorter than a frame is not played: 1 s in frames of 0.3 s gives 3 frames. The
    // 1e-9 makes 0.3 / 0.1, slightly below 3 in doubles, count as 3.
    for (long long i = 0; i < frames; ++i) {
        frame(frameLength);
    }
}

void GameSession::saveAndWait() {
    RequestSave(*scene_);
    writeFolded();
    scene_->finishBackgroundWork();
}

GameSession::Counts GameSession::counts() const {
    Counts total = ofEndedScenes_;
    if (const auto* saver = scene_->find<PlayerSaveProgress>()) {
        total.saves += saver->stats().written;
        total.folded += saver->stats().folded;
    }
    if (const auto* fight = scene_->find<Fight>()) {
        total.victories += fight->victories;
        total.defeats += fight->defeats;
    }
    return total;
}

void GameSession::restart() {
    writeFolded();
    scene_->finishBackgroundWork();
    // Taken after the pending writes finish and before the scene goes. counts() already includes
    // earlier scenes, so this assigns rather than adds.
    ofEndedScenes_ = counts();
    scene_.reset();
    logReader_ = CombatLogReader{};
    build();
}

}  // namespace kelvora
