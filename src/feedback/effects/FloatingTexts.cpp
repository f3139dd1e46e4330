/*
 * Creates the floating texts, drops them when their life is over and works out how each looks at a
 * given time. An item stores only its start time and fixed attributes; pose() derives movement,
 * scale and fade from its age and the timing of its style, so drawing changes no state. Callers
 * pass now, which must come from one clock for creation, advance() and pose().
 */
#include "feedback/effects/FloatingTexts.h"

#include <algorithm>

#include "feedback/effects/Ease.h"

namespace kelvora {

namespace {

// A fighter's number drops 100 units while it fades; a tip drifts up 50.
constexpr FloatTiming kTip{50.0F, 1.2, 1.0F, 0.0, 0.0, 1.3};
constexpr FloatTiming kRect{40.0F, 1.2, 1.2F, 1.0, 1.5, 1.6};
constexpr FloatTiming kFighter{-100.0F, 0.5, 1.0F, 0.0, 1.5, 1.6};

// Far more than a screen can show; a flood of hits keeps the newest.
constexpr size_t kMaxLive = 256;
// Frame times summed in double land a hair short of a round instant.
constexpr double kClockSlack = 1e-9;

}  // namespace

const FloatTiming& TimingOf(FloatStyle style) {
    switch (style) {
        case FloatStyle::Rect:
            return kRect;
        case FloatStyle::Fighter:
            return kFighter;
        case FloatStyle::Tip:
            break;
    }
    return kTip;
}

FloatingText& FloatingTexts::add(FloatStyle style, std::string text, double now) {
    // Items are appended in creation order, so the front is the oldest. The returned reference
    // lasts only until items_ next changes.
    if (items_.size() >= kMaxLive) {
        items_.erase(items_.begin());
    }
    FloatingText& item = items_.emplace_back();
    item.id = nextId_++;
    item.style = style;
    item.text = std::move(text);
    item.born = now;
    return item;
}

const FloatingText& FloatingTexts::FloatTip(std::string tip, double now, float textSize) {
    FloatingText& item = add(FloatStyle::Tip, std::move(tip), now);
    item.fontSize = textSize;
    return item;
}

const FloatingText& FloatingTexts::FloatBlood(std::string tip, std::string rectName,
                                              const FloatRect& rect, float textSize, double now,
                                              Random& random) {
    // Two separate statements fix the order of the draws, x before y, which one call's arguments
    // would not.
    const float x = random.rangeFloat(rect.x0, rect.x2);
    const float y = random.rangeFloat(rect.y0, rect.y2);
    FloatingText& item = add(FloatStyle::Rect, std::move(tip), now);
    item.target = std::move(rectName);
    item.x = x;
    item.y = y;
    // Half the rectangle's height plus textSize: a height of 100 with 20 gives 70.
    item.fontSize = (rect.y2 - rect.y0) * 0.5F + textSize;
    return item;
}

const FloatingText& FloatingTexts::FloatBlood2(std::string tip, std::string fighter, double now,
                                               float textSize) {
    FloatingText& item = add(FloatStyle::Fighter, std::move(tip), now);
    item.target = std::move(fighter);
    item.color = Rgba{1, 0, 0, 1};
    item.fontSize = textSize;
    return item;
}

void FloatingTexts::advance(double now) {
    std::erase_if(items_, [now](const FloatingText& item) {
        // A tip born at 2.0 lives 1.3 s and is dropped at 3.3.
        return now - item.born >= TimingOf(item.style).lifeSeconds - kClockSlack;
    });
}

FloatPose FloatingTexts::pose(const FloatingText& text, double now) {
    const FloatTiming& timing = TimingOf(text.style);
    const double age = now - text.born;
    FloatPose pose;
    // A fighter's text at 0.25 s is halfway through its 0.5 s rise; the curve gives 0.75, so dy is
    // -75.
    pose.dy = timing.rise * Ease::outQuad(Ease::progress(age, timing.riseSeconds));
    if (timing.scaleSeconds > 0) {
        pose.scale = 1.0F + (timing.scaleTo - 1.0F) *
                                Ease::outQuad(Ease::progress(age, timing.scaleSeconds));
    }
    // Without this test a fade of 0 seconds would count as finished and hide the tip at once.
    if (timing.fadeSeconds > 0) {
        pose.alpha = 1.0F - Ease::outQuad(Ease::progress(age, timing.fadeSeconds));
    }
    return pose;
}

}  // namespace kelvora
