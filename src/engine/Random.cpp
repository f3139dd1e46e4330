/*
 * Supplies chance from two sources behind one interface: a seeded generator whose sequence can be
 * replayed, and a script of fixed values. The unit and binomial helpers draw through rangeInt
 * alone, so they work with either source. The position in the sequence is shared state: adding,
 * dropping or reordering a draw shifts the results of the draws after it.
 */
#include "engine/Random.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace kelvora {

// The increment must be odd for the state to pass through all 2^64 values. The seed is added
// between two steps, so it is mixed in before the first output.
Pcg32Random::Pcg32Random(uint64_t seed, uint64_t stream) : inc_((stream << 1U) | 1U) {
    next();
    state_ += seed;
    next();
}

uint32_t Pcg32Random::next() {
    const uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    const auto xorshifted = static_cast<uint32_t>(((old >> 18U) ^ old) >> 27U);
    const auto rot = static_cast<uint32_t>(old >> 59U);
    // The top five bits of the old state choose the rotation. The mask keeps the left shift legal
    // when rot is 0, where 32 - rot would be the full width.
    return (xorshifted >> rot) | (xorshifted << ((32U - rot) & 31U));
}

float Pcg32Random::rangeFloat(float a, float b) {
    // 24 random bits over 2^24 - 1 steps, so 0 and 1 are both reachable.
    const auto bits = static_cast<float>(next() >> 8U);
    const float t = bits / 16777215.0F;
    const float value = a + (b - a) * t;
    const float lo = std::min(a, b);
    const float hi = std::max(a, b);
    // Rounding in the interpolation can land just past an end. Sorting the ends first lets a be
    // the larger one.
    return std::clamp(value, lo, hi);
}

int32_t Pcg32Random::rangeInt(int32_t a, int32_t b) {
    if (b <= a) {
        return a;
    }
    // Lemire's multiply-shift with rejection: unbiased for every range.
    const auto range = static_cast<uint32_t>(static_cast<int64_t>(b) - a);
    // The high half of the product is the offset, 0 to range - 1, and the low half decides
    // rejection. For range 6 the threshold is 2^32 mod 6 = 4, so a low half under 4 is drawn
    // again. The modulo is computed only when low < range.
    uint64_t m = uint64_t{next()} * range;
    auto low = static_cast<uint32_t>(m);
    if (low < range) {
        const uint32_t threshold = (0U - range) % range;
        while (low < threshold) {
            m = uint64_t{next()} * range;
            low = static_cast<uint32_t>(m);
        }
    }
    return static_cast<int32_t>(static_cast<int64_t>(a) + static_cast<int64_t>(m >> 32U));
}

double DrawUnitDouble(Random& random) {
    constexpr int32_t kHalf = 1 << 24;
    const double high = random.rangeInt(0, kHalf);
    const double low = random.rangeInt(0, kHalf);
    // The half step keeps the result off both ends: the smallest is 2^-49, the largest 1 - 2^-49.
    return (high * kHalf + low + 0.5) / (double{kHalf} * kHalf);
}

int64_t DrawBinomial(Random& random, int64_t n, double p) {
    // Written as a negation so that a NaN p also gives 0. The certain outcomes here and below use
    // up no draw.
    if (n <= 0 || !(p > 0)) {
        return 0;
    }
    if (p >= 1) {
        return n;
    }
    // Inversion over the outcomes taken outward from the mode, two at a
    // time: any fixed order of outcomes is exact, and this one ends after
    // about sqrt(n p q) steps instead of n.
    const double q = 1 - p;
    const auto nd = static_cast<double>(n);
    const auto mode = std::clamp<int64_t>(static_cast<int64_t>(std::floor((nd + 1) * p)), 0, n);
    const auto md = static_cast<double>(mode);
    // Log-gamma keeps the factorials of a large n from overflowing.
    const double atMode =
        std::exp(std::lgamma(nd + 1) - std::lgamma(md + 1) - std::lgamma(nd - md + 1) +
                 md * std::log(p) + (nd - md) * std::log(q));
    double u = DrawUnitDouble(random) - atMode;
    if (u <= 0) {
        return mode;
    }
    int64_t lo = mode;
    int64_t hi = mode;
    double below = atMode;
    double above = atMode;
    // Each ratio turns one outcome's probability into its neighbour's. With n = 10, p = 0.3 the
    // mode is 3 at 0.2668; a draw of 0.5 leaves 0.2332, outcome 4 takes 0.2001, and outcome 2 with
    // 0.2335 covers the rest, so 2 is returned.
    while (lo > 0 || hi < n) {
        if (hi < n) {
            above *= static_cast<double>(n - hi) / static_cast<double>(hi + 1) * (p / q);
            ++hi;
            u -= above;
            if (u <= 0) {
                return hi;
            }
        }
        if (lo > 0) {
            below *= static_cast<double>(lo) / static_cast<double>(n - lo + 1) * (q / p);
            --lo;
            u -= below;
            if (u <= 0) {
                return lo;
            }
        }
        // Far out in both tails nothing is left to take.
        if (above < 1e-300 && below < 1e-300) {
            break;
        }
    }
    return mode;  // what rounding left over
}

ScriptedRandom& ScriptedRandom::thenFloat(float value) {
    script_.emplace_back(value);
    return *this;
}

ScriptedRandom& ScriptedRandom::thenInt(int32_t value) {
    script_.emplace_back(value);
    return *this;
}

ScriptedRandom& ScriptedRandom::otherwiseFloat(float value) {
    fallbackFloat_ = value;
    return *this;
}

ScriptedRandom& ScriptedRandom::otherwiseInt(int32_t value) {
    fallbackInt_ = value;
    return *this;
}

float ScriptedRandom::rangeFloat(float a, float b) {
    ++drawsMade_;
    // The fallback serves only an empty script; a scripted int at the front still throws and stays
    // there. Values are returned as scripted, without a check against a and b.
    if (script_.empty()) {
        if (const float* f = std::get_if<float>(&fallbackFloat_)) {
            return *f;
        }
        throw std::logic_error("ScriptedRandom: unscripted float draw in [" + std::to_string(a) +
                               ", " + std::to_string(b) + "]");
    }
    const auto* value = std::get_if<float>(&script_.front());
    if (value == nullptr) {
        throw std::logic_error("ScriptedRandom: float draw where an int draw was scripted");
    }
    const float result = *value;
    script_.pop_front();
    return result;
}

int32_t ScriptedRandom::rangeInt(int32_t a, int32_t b) {
    ++drawsMade_;
    if (script_.empty()) {
        if (const int32_t* i = std::get_if<int32_t>(&fallbackInt_)) {
            return *i;
        }
        throw std::logic_error("ScriptedRandom: unscripted int draw in [" + std::to_string(a) +
                               ", " + std::to_string(b) + ")");
    }
    const auto* value = std::get_if<int32_t>(&script_.front());
    if (value == nullptr) {
        throw std::logic_error("ScriptedRandom: int draw where a float draw was scripted");
    }
    const int32_t result = *value;
    script_.pop_front();
    return result;
}

}  // namespace kelvora
