#pragma once

#include "GameBridge.h"

// What only the checks and measures read of the running game, so that the
// window's own API is what QML and main need.
struct BridgeProbe {
    // The cues the game played (offscreen runs count them).
    static const SoundPlayer& sounds(const GameBridge& bridge) { return bridge.sounds_; }
    // The start scene's steps and their times.
    static const StartUp* startUp(const GameBridge& bridge) { return bridge.startUp_.get(); }
    // Wall milliseconds the window took to make the main screen.
    static double mainScreenMs(const GameBridge& bridge) { return bridge.mainScreenMs_; }
    // How many presses have been answered on screen: a driver outside the
    // process waits on it instead of on the clock.
    static int pressesAnswered(const GameBridge& bridge) { return bridge.pressesAnswered_; }
};
