/*
 * Answers the game's two kinds of random draw, from a seeded generator or from a test's script.
 * Both seeded range draws go through next(), which moves state_ one step, so the order of calls
 * decides later results. The scripted source takes entries from the front of script_ and turns to
 * its fallbacks only once that is empty.
 */
#include "engine/Random.h"

#include <algorithm>
#include <stdexcept>

namespace kelvora {

// Setting the low bit keeps inc_ odd, which the generator's full period needs. The seed is added
// between two steps; another order would change what each seed replays.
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
    // The mask turns a left shift of 32, undefined for a 32-bit value, into 0 when rot is 0.
    return (xorshifted >> rot) | (xorshifted << ((32U - rot) & 31U));
}

float Pcg32Random::rangeFloat(float a, float b) {
    // 24 random bits over 2^24 - 1 steps, so 0 and 1 are both reachable.
    const auto bits = static_cast<float>(next() >> 8U);
    const float t = bits / 16777215.0F;
    const float value = a + (b - a) * t;
    const float lo = std::min(a, b);
    const float hi = std::max(a, b);
    // Rounding in the sum could land just past an end.
    return std::clamp(value, lo, hi);
}

int32_t Pcg32Random::rangeInt(int32_t a, int32_t b) {
    if (b <= a) {
        return a;
    }
    // Lemire's multiply-shift with rejection: unbiased for every range.
    const auto range = static_cast<uint32_t>(static_cast<int64_t>(b) - a);
    uint64_t m = uint64_t{next()} * range;
    auto low = static_cast<uint32_t>(m);
    if (low < range) {
        // This is 2^32 modulo range, the number of low values to reject: a range of 6 gives 4, so
        // a low of 0 to 3 draws again.
        const uint32_t threshold = (0U - range) % range;
        while (low < threshold) {
            m = uint64_t{next()} * range;
            low = static_cast<uint32_t>(m);
        }
    }
    return static_cast<int32_t>(static_cast<int64_t>(a) + static_cast<int64_t>(m >> 32U));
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
    // A mismatch throws before the pop, so the entry stays in the script although the draw is
    // already counted.
    if (value == nullptr) {
        throw std::logic_error("ScriptedRandom: int draw where a float draw was scripted");
    }
    const int32_t result = *value;
    script_.pop_front();
    return result;
}

}  // namespace kelvora
