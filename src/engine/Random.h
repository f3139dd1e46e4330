#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <variant>

namespace kelvora {

// The game's source of chance. The rules only ever ask for these two draws.
class Random {
  public:
    virtual ~Random() = default;
    // A float from a to b, both ends possible.
    virtual float rangeFloat(float a, float b) = 0;
    // An integer from a to b - 1; a when b <= a.
    virtual int32_t rangeInt(int32_t a, int32_t b) = 0;
};

// For paying many like chances at once, built from rangeInt draws: a double
// strictly inside (0, 1) with 48 random bits, and the successes among n
// chances of p each, exact in distribution to double precision.
double DrawUnitDouble(Random& random);
int64_t DrawBinomial(Random& random, int64_t n, double p);

// PCG-XSH-RR 64/32 (M. E. O'Neill, 2014) with our own mapping to ranges, so
// one seed replays the same game with every compiler and standard library.
class Pcg32Random final : public Random {
  public:
    explicit Pcg32Random(uint64_t seed, uint64_t stream = 0x4b656c766f7261ULL);
    float rangeFloat(float a, float b) override;
    int32_t rangeInt(int32_t a, int32_t b) override;
    uint32_t next();

  private:
    uint64_t state_ = 0;
    uint64_t inc_ = 0;
};

// Replays exact draws for tests. Each draw must be of the kind scripted next;
// running out or a kind mismatch throws, so a test never passes on a draw it
// did not script.
class ScriptedRandom final : public Random {
  public:
    ScriptedRandom& thenFloat(float value);
    ScriptedRandom& thenInt(int32_t value);
    // Repeats a float for every further float draw once the script is empty.
    ScriptedRandom& otherwiseFloat(float value);
    ScriptedRandom& otherwiseInt(int32_t value);
    float rangeFloat(float a, float b) override;
    int32_t rangeInt(int32_t a, int32_t b) override;
    size_t remaining() const { return script_.size(); }
    int drawsMade() const { return drawsMade_; }

  private:
    std::deque<std::variant<float, int32_t>> script_;
    std::variant<std::monostate, float> fallbackFloat_;
    std::variant<std::monostate, int32_t> fallbackInt_;
    int drawsMade_ = 0;
};

}  // namespace kelvora
