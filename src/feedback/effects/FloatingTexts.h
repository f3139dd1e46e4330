#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Fields.h"
#include "engine/Random.h"

namespace kelvora {

// Which of the game's floating texts: a message tip, a damage number at a
// random point of a rectangle (the dungeon portraits), or a red "-N"/"Miss"
// on a fighter.
enum class FloatStyle { Tip, Rect, Fighter };

struct Rgba {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Rgba&) const = default;
};

// A rectangle in the window's Y-up units: (x0, y0) lower-left, (x2, y2)
// upper-right.
struct FloatRect {
    float x0 = 0, y0 = 0, x2 = 0, y2 = 0;
    static constexpr auto fields() {
        return std::make_tuple(field("x0", &FloatRect::x0), field("y0", &FloatRect::y0),
                               field("x2", &FloatRect::x2), field("y2", &FloatRect::y2));
    }
};

struct FloatingText {
    uint64_t id = 0;
    FloatStyle style = FloatStyle::Tip;
    std::string text;
    std::string target;  // fighter or rectangle name; empty for tips
    Rgba color;
    float fontSize = 0;
    // Rect: the start point inside the rectangle. Tip: y is its place in
    // the column of tips, below the first (0, negative lower).
    float x = 0, y = 0;
    double born = 0;
};

// Where a floating text is at one instant, relative to its start: dy in
// Y-up units (positive rises), scale and alpha of the label.
struct FloatPose {
    float dy = 0;
    float scale = 1;
    float alpha = 1;
};

// Every timing, offset and size of the floating texts, so the window plays
// exactly these and tests can read them.
struct FloatTiming {
    float rise = 0;
    double riseSeconds = 0;
    float scaleTo = 1;
    double scaleSeconds = 0;
    double fadeSeconds = 0;  // 0: never fades
    double lifeSeconds = 0;
};
const FloatTiming& TimingOf(FloatStyle style);

// The live floating texts. Each owns itself: it is dropped once its life is
// over, counted from its own creation on the scaled game clock.
class FloatingTexts {
  public:
    static constexpr float kTipSize = 70;
    static constexpr float kFighterSize = 60;
    // A tip's box as the window draws it: lines of 1.3 × its size, and the
    // plate around them; kTipGap apart; the column goes at most kTipDepth
    // below the first tip (further down a flood of tips overlaps).
    static constexpr float kTipLineHeight = 1.3F;
    static constexpr float kTipPadding = 28;
    static constexpr float kTipGap = 12;
    static constexpr float kTipDepth = 900;
    static float tipHeight(const FloatingText& tip);

    const FloatingText& FloatTip(std::string tip, double now, float textSize = kTipSize);
    // `random` is the window's own cosmetic source, never the game's.
    const FloatingText& FloatBlood(std::string tip, std::string rectName, const FloatRect& rect,
                                   float textSize, double now, Random& random);
    const FloatingText& FloatBlood2(std::string tip, std::string fighter, double now,
                                    float textSize = kFighterSize);

    // Drops the texts whose life has ended by `now`.
    void advance(double now);
    const std::vector<FloatingText>& items() const { return items_; }
    static FloatPose pose(const FloatingText& text, double now);

  private:
    FloatingText& add(FloatStyle style, std::string text, double now);
    std::vector<FloatingText> items_;
    uint64_t nextId_ = 1;
};

}  // namespace kelvora
