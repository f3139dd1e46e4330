#pragma once

#include "GameBridge.h"

// What only the checks and measures reach of the running game, so that the
// window's own API is what QML and main need.
struct BridgeProbe {
    // The running main scene, or none before it and after a failed start.
    static kelvora::Scene* scene(GameBridge& bridge) { return bridge.scene_.get(); }
    // One frame of `dt` unscaled seconds, shown at once.
    static void advance(GameBridge& bridge, double dt) { bridge.advance(dt); }
    // One tick of the game clock after `elapsed` wall seconds, as its timer
    // would give it.
    static void tick(GameBridge& bridge, double elapsed) { bridge.clock_.tick(elapsed); }
    // Settings for the main scene in place of the build's file; only while
    // the start scene runs.
    static void setBuildSettings(GameBridge& bridge, const kelvora::BuildSettings& settings) {
        bridge.setBuildSettings(settings);
    }
    // The cues the game played (offscreen runs count them).
    static const SoundPlayer& sounds(const GameBridge& bridge) { return bridge.sounds_; }
    // The start scene's steps and their times.
    static const StartUp* startUp(const GameBridge& bridge) { return bridge.start_.startUp(); }
    // Wall milliseconds the window took to make the main screen.
    static double mainScreenMs(const GameBridge& bridge) { return bridge.mainScreenMs_; }
    // How many presses have been answered on screen: a driver outside the
    // process waits on it instead of on the clock.
    static int pressesAnswered(const GameBridge& bridge) { return bridge.pressesAnswered_; }
};
