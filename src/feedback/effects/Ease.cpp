/*
 * Plain polynomial curves over a time fraction, with progress() turning elapsed seconds into that
 * fraction.
 */
#include "feedback/effects/Ease.h"

#include <algorithm>

namespace kelvora::Ease {

float linear(float t) {
    return t;
}

float outQuad(float t) {
    return t * (2.0F - t);
}

float backOut(float t) {
    const float u = t - 1.0F;
    return u * u * ((kBackOvershoot + 1.0F) * u + kBackOvershoot) + 1.0F;
}

float backIn(float t) {
    return t * t * ((kBackOvershoot + 1.0F) * t - kBackOvershoot);
}

float progress(double elapsed, double duration) {
    // Written as a negation so that a NaN duration also counts as finished.
    if (!(duration > 0)) {
        return 1.0F;
    }
    return static_cast<float>(std::clamp(elapsed / duration, 0.0, 1.0));
}

}  // namespace kelvora::Ease
