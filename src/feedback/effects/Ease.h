#pragma once

namespace kelvora::Ease {

// The overshoot of the back curves (10 % past the end at its widest).
inline constexpr float kBackOvershoot = 1.70158F;

// The curves take the time fraction t in [0, 1] and give the value fraction;
// all start at 0 and end at 1.
float linear(float t);
// What a tween uses when it names no curve.
float outQuad(float t);
// Overshoots the end, then settles: panels popping open.
float backOut(float t);
// Pulls back first, then leaves: panels snapping shut.
float backIn(float t);

// The fraction of a tween of `duration` seconds after `elapsed` seconds,
// clamped to [0, 1]; a tween of no length is done at once.
float progress(double elapsed, double duration);

}  // namespace kelvora::Ease
