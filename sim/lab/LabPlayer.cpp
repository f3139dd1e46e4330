/*
 * Carries a model's presses to the game's action registry and records them with the frames between
 * them as a replay script. Equal frames are gathered into one line, which is written out before
 * the next press.
 */
#include "lab/LabPlayer.h"

#include <fmt/format.h>

#include "core/save/PlayerManager.h"

namespace kelvora::lab {

void ReplayScript::frame(double dt) {
    if (out_ == nullptr) {
        return;
    }
    // A new frame length closes the stretch: three frames of 0.5 and then one of 1 write "frames 3
    // 0.5" and start counting again.
    if (frames_ > 0 && dt != frameLength_) {
        flush();
    }
    frameLength_ = dt;
    ++frames_;
}

void ReplayScript::line(const std::string& text) {
    if (out_ == nullptr) {
        return;
    }
    // The frames played so far must stand ahead of this line, or the replay would press too early.
    flush();
    *out_ << text << '\n';
}

void ReplayScript::flush() {
    if (out_ != nullptr && frames_ > 0) {
        *out_ << fmt::format("frames {} {}", frames_, frameLength_) << '\n';
        frames_ = 0;
    }
}

LabPlayer::LabPlayer(GameSession& session, ReplayScript& script, double startTicks)
    : session_(session), script_(script), startTicks_(startTicks) {}

const PlayerSaveData& LabPlayer::record() const {
    return session_.scene().get<PlayerManager>().player;
}

void LabPlayer::press(const std::string& action, const ActionArgs& args) {
    if (script_.enabled()) {
        std::string text = "press " + action;
        for (const auto& arg : args) {
            text += ' ' + arg;
        }
        // Written before the press, so a press that fails is in the script too.
        script_.line(text);
    }
    ++presses_;
    try {
        session_.scene().actions().press(action, args);
    } catch (const ActionError& e) {
        // A model that presses what the window could not is a lab bug: say which.
        throw LabError("a model pressed " + action + ": " + e.what());
    }
    // Reached only when the press succeeded, whereas presses_ counts failed ones as well.
    if (ledger_ != nullptr) {
        ledger_->book(record(), action);
    }
}

double LabPlayer::now() const {
    return (static_cast<double>(session_.host().localNow().ticks()) - startTicks_) /
           static_cast<double>(DateTime::kTicksPerSecond);
}

}  // namespace kelvora::lab
