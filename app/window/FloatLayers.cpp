#include "FloatLayers.h"

#include <algorithm>

#include "engine/Scene.h"
#include "feedback/effects/TeXiaoManager.h"

namespace {

// Canvas units (a 1080-wide design) to the window's 540-wide logical pixels.
constexpr float kCanvasToWindow = 0.5F;

const QStringList kFloaterRoles = {"uid", "text",  "style", "target", "x",       "y",
                                   "dy",  "scale", "alpha", "red",    "fontSize"};
// The float layers' texts in slots, whose delegates live on for the next text.
const QStringList kFloaterSlotRoles = QStringList{"slot", "present"} + kFloaterRoles;

// Free slots to start with, each a copy of `row`: the first numbers, tip
// and effects of a session fill items made with the main screen rather than
// making them inside a tick.
std::vector<QVariantMap> freeSlots(int count, QVariantMap row) {
    row.insert("present", false);
    row.insert("uid", QString());
    std::vector<QVariantMap> rows;
    for (int i = 0; i < count; ++i) {
        row.insert("slot", i);
        rows.push_back(row);
    }
    return rows;
}

// A floating text's slot holds its style's font and a hidden sample of both
// scripts: the font and its Chinese fallback load with the main screen, not
// inside the frame that shows the first text (a tip's cost a third of it).
std::vector<QVariantMap> freeFloaterSlots(int count, const QString& style, float fontSize) {
    return freeSlots(count, {{"text", QStringLiteral("0 等级")},
                             {"style", style},
                             {"target", QString()},
                             {"x", 0.0},
                             {"y", 0.0},
                             {"dy", 0.0},
                             {"scale", 1.0},
                             {"alpha", 0.0},
                             {"red", false},
                             {"fontSize", fontSize * kCanvasToWindow}});
}

const char* styleName(kelvora::FloatStyle style) {
    switch (style) {
        case kelvora::FloatStyle::Rect:
            return "rect";
        case kelvora::FloatStyle::Fighter:
            return "fighter";
        case kelvora::FloatStyle::Tip:
            break;
    }
    return "tip";
}

const char* effectName(kelvora::PresentationKind kind) {
    switch (kind) {
        case kelvora::PresentationKind::DeathEffect:
            return "death";
        case kelvora::PresentationKind::VictoryEffect:
            return "victory";
        case kelvora::PresentationKind::LevelUpEffect:
            return "levelUp";
        default:
            return "attack";
    }
}

}  // namespace

FloatLayers::FloatLayers(QObject* parent)
    : QObject(parent),
      stage_(kFloaterSlotRoles, "slot"),
      tips_(kFloaterSlotRoles, "slot"),
      dungeon_(kFloaterRoles, "uid"),
      effects_({"slot", "present", "uid", "kind", "target", "age"}, "slot") {
    stage_.setRows(freeFloaterSlots(8, "fighter", kelvora::FloatingTexts::kFighterSize));
    tips_.setRows(freeFloaterSlots(2, "tip", kelvora::FloatingTexts::kTipSize));
    effects_.setRows(
        freeSlots(4, {{"kind", QStringLiteral("attack")}, {"target", QString()}, {"age", 1.0}}));
}

QVariantList FloatLayers::fonts() {
    // Bold, as FloatLayer draws them; a rectangle's text sizes with its
    // rectangle and is not listed.
    QVariantList fonts;
    for (const float size :
         {kelvora::FloatingTexts::kTipSize, kelvora::FloatingTexts::kFighterSize}) {
        fonts.append(
            QVariantMap{{"size", static_cast<int>(size * kCanvasToWindow)}, {"bold", true}});
    }
    return fonts;
}

std::vector<QVariantMap> FloatLayers::shownTexts() const {
    std::vector<QVariantMap> rows;
    for (const RowsModel* layer : {&stage_, &tips_}) {
        std::vector<QVariantMap> shown;
        for (const QVariantMap& row : layer->rows()) {
            if (row.value("present").toBool()) {
                shown.push_back(row);
            }
        }
        // In the game's order, oldest first, as the slots do not keep it.
        std::sort(shown.begin(), shown.end(), [](const QVariantMap& a, const QVariantMap& b) {
            return a.value("uid").toULongLong() < b.value("uid").toULongLong();
        });
        rows.insert(rows.end(), shown.begin(), shown.end());
    }
    return rows;
}

void FloatLayers::refresh(kelvora::TeXiaoManager& effects, double now, bool batterySaver) {
    std::vector<QVariantMap> stage, tips, dungeon;
    for (const auto& item : effects.floating().items()) {
        const auto pose = kelvora::FloatingTexts::pose(item, now);
        auto& rows = item.style == kelvora::FloatStyle::Tip ? tips : stage;
        rows.push_back(
            {{"uid", QString::number(item.id)},
             {"text", QString::fromStdString(effects.scene().actions().filterText(item.text))},
             {"style", styleName(item.style)},
             {"target", QString::fromStdString(item.target)},
             {"x", item.x * kCanvasToWindow},
             {"y", item.y * kCanvasToWindow},
             {"dy", pose.dy * kCanvasToWindow},
             {"scale", pose.scale},
             {"alpha", pose.alpha},
             {"red", item.color.g == 0.0F},
             {"fontSize", item.fontSize * kCanvasToWindow}});
        if (item.style == kelvora::FloatStyle::Rect) {
            dungeon.push_back(rows.back());
        }
    }
    stage_.placeRows(std::move(stage), "uid");
    tips_.placeRows(std::move(tips), "uid");
    dungeon_.setRows(std::move(dungeon));
    std::vector<QVariantMap> fx;
    std::vector<std::pair<QString, QString>> started;
    for (const auto& e : effects.effects()) {
        // The battery saver shows no attack, death or victory effects; the
        // ones begun while it was on do not play when it goes off.
        const bool fresh = e.id > lastEffectStarted_;
        lastEffectStarted_ = std::max(lastEffectStarted_, e.id);
        if (batterySaver) {
            continue;
        }
        const QString kind = effectName(e.kind);
        const QString target = QString::fromStdString(e.target);
        fx.push_back({{"uid", QString::number(e.id)},
                      {"kind", kind},
                      {"target", target},
                      {"age", now - e.born}});
        if (fresh) {
            started.emplace_back(kind, target);
        }
    }
    effects_.placeRows(std::move(fx), "uid");
    for (const auto& [kind, target] : started) {
        Q_EMIT effectStarted(kind, target);
    }
}

int FloatLayers::effectsShown() const {
    return static_cast<int>(
        std::count_if(effects_.rows().begin(), effects_.rows().end(),
                      [](const QVariantMap& row) { return row.value("present").toBool(); }));
}
