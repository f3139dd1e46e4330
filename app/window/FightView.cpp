#include "FightView.h"

#include <algorithm>

#include "JsonVariant.h"
#include "attributes/SavedPlayer.h"
#include "combat/Fight.h"
#include "feedback/panels/RichText.h"

namespace {

// The log is a small-print list: its size tags read smaller than on the canvas.
constexpr float kLogScale = 0.36F;
// The pixel sizes of the log's lines and of the place plate's two lines, as
// CombatLogView.qml and FightScreen.qml draw them: a size tag is a step of these.
constexpr float kLogPx = 14;
constexpr float kPlacePx[] = {22, 17};

}  // namespace

FightView::FightView(const StageArt& art, QObject* parent)
    : QObject(parent),
      art_(art),
      monsters_({"slot", "present", "name", "hpText", "iconPath", "artPath", "framePath", "quality",
                 "fill", "trail", "isDead"},
                "slot"),
      buffs_({"key", "icon", "frame", "level", "mask"}, "key") {}

void FightView::tickBars(float step) {
    heroBar_.tick(step);
    for (auto& [name, bar] : monsterBars_) {
        bar.tick(step);
    }
}

void FightView::refreshFight(kelvora::Scene& scene) {
    // Read from the fight itself: its panel view copies the whole log text.
    auto* fight = scene.find<kelvora::Fight>();
    if (fight == nullptr) {
        return;  // the fight screen shows what is missing
    }
    refreshLog(fight->combatLog(), scene.actions());

    const kelvora::HealthBarTarget& hero = fight->playerHPSlider;
    if (!(hero == heroTarget_)) {
        heroTarget_ = hero;
        heroBar_.UpdateHealthBar(hero.cur, hero.max, hero.seconds);
    }
    std::vector<QVariantMap> rows;
    std::map<std::string, kelvora::XueTiaoHuanChong> bars;
    std::map<std::string, kelvora::HealthBarTarget> targets;
    for (const kelvora::MonsterPtr& m : fight->monsters) {
        const std::string name = m->name();
        kelvora::XueTiaoHuanChong bar =
            monsterBars_.contains(name) ? monsterBars_[name] : kelvora::XueTiaoHuanChong{};
        if (!monsterTargets_.contains(name) || !(monsterTargets_[name] == m->hpBar)) {
            bar.UpdateHealthBar(m->hpBar.cur, m->hpBar.max, m->hpBar.seconds);
        }
        const int32_t frame = m->monsterData.waiKuangId;
        const QString icon = QString::fromStdString(m->iconPath);
        const QString art = art_.monster(icon);
        rows.push_back(
            {{"slot", static_cast<int>(rows.size())},
             {"present", true},
             {"name", QString::fromStdString(name)},
             {"hpText", QString::fromStdString(scene.actions().filterText(m->monsterHPText))},
             // The drawn icon only for a monster without a picture: a
             // card takes its roles one at a time, and an icon that came
             // before its picture was drawn from its SVG inside the tick.
             {"iconPath", art.isEmpty() ? icon : QString()},
             {"artPath", art},
             {"framePath", frame > 0 ? QString("icon/%1").arg(frame) : QString()},
             {"quality", m->monsterData.pinZhi},
             {"fill", bar.fill()},
             {"trail", bar.trailFill()},
             {"isDead", m->isDead}});
        bars[name] = bar;
        targets[name] = m->hpBar;
    }
    // A card a slot, kept between waves: a wave fills the cards the last one
    // left instead of making its own (making and dropping cards were the
    // dearest frames under a panel). An empty slot's card is hidden, nameless
    // (no text or effect finds it), at full health and alive, so that nothing
    // of the last wave fades in with the next; its pictures stay loaded.
    const int count = static_cast<int>(rows.size());
    monsterSlots_ = std::max(monsterSlots_, rows.size());
    while (rows.size() < monsterSlots_) {
        QVariantMap empty =
            rows.size() < monsters_.rows().size() ? monsters_.rows()[rows.size()] : QVariantMap{};
        empty.insert({{"slot", static_cast<int>(rows.size())},
                      {"present", false},
                      {"name", QString()},
                      {"fill", 1.0},
                      {"trail", 1.0},
                      {"isDead", false}});
        rows.push_back(std::move(empty));
    }
    monsterBars_ = std::move(bars);
    monsterTargets_ = std::move(targets);
    monsters_.setRows(std::move(rows));
    if (count != monsterCount_) {
        monsterCount_ = count;
        Q_EMIT monsterCountChanged();
    }
    if (heroBar_.fill() != heroFillShown_ || heroBar_.trailFill() != heroTrailShown_) {
        heroFillShown_ = heroBar_.fill();
        heroTrailShown_ = heroBar_.trailFill();
        Q_EMIT barsChanged();
    }

    QVariantList place;
    std::string_view rest = fight->curDiDianText;
    while (!rest.empty()) {
        const size_t nl = rest.find('\n');
        const float px = kPlacePx[place.isEmpty() ? 0 : 1];
        place.append(QString::fromStdString(kelvora::RichTextToHtml(rest.substr(0, nl), 1.0F, px)));
        rest = nl == std::string_view::npos ? std::string_view() : rest.substr(nl + 1);
    }
    // As every panel shows its numbers (the short-number preference).
    const auto text = [&scene](const std::string& s) {
        return QString::fromStdString(scene.actions().filterText(s));
    };
    const QVariantMap view{{"curDiDianText", text(fight->curDiDianText)},
                           {"placeLines", place},
                           {"nameText", QString::fromStdString(fight->nameText)},
                           {"levelMsg", text(fight->levelMsg)},
                           {"yinBiText", text(fight->yinBiText)},
                           {"jinBiText", text(fight->jinBiText)},
                           {"shenBingDianText", text(fight->shenBingDianText)},
                           {"playerHPText", text(fight->playerHPText)},
                           {"playerExpText", text(fight->playerExpText)},
                           {"playerExpSlider", fight->playerExpSlider},
                           {"liXianToggle", fight->liXianToggle},
                           {"ziDongFightToggle", fight->ziDongFightToggle},
                           {"fighting", fight->fighting},
                           {"stage", art_.stage(kelvora::SavedPlayer(scene).diTuData.curMap)}};
    if (view != view_) {
        view_ = view;
        const int32_t frame = kelvora::SavedPlayer(scene).waiKuangId;
        heroFrame_ = frame > 0 ? QString("icon/%1").arg(frame) : QString();
        Q_EMIT viewChanged();
    }
}

void FightView::refreshLog(const kelvora::CombatLog& log, const kelvora::ActionRegistry& actions) {
    std::vector<std::string> fresh = log.linesSince(logCursor_);
    if (log.length() < logLength_) {
        // The fight emptied its text: the list follows, keeping only the
        // lines written since.
        log_.clear();
        const auto kept =
            static_cast<size_t>(std::count(log.text().begin(), log.text().end(), '\n'));
        if (fresh.size() > kept) {
            fresh.erase(fresh.begin(), fresh.end() - static_cast<std::ptrdiff_t>(kept));
        }
    }
    logLength_ = log.length();
    if (fresh.empty()) {
        return;
    }
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(fresh.size()));
    for (const std::string& line : fresh) {
        lines.append(QString::fromStdString(
            kelvora::RichTextToHtml(actions.filterText(line), kLogScale, kLogPx)));
    }
    log_.append(lines);
}

void FightView::refreshBuffs(kelvora::Scene& scene) {
    // The icons follow their buffs every frame (the mask darkens smoothly).
    if (!scene.actions().hasPanel("ShowBuff")) {
        return;
    }
    const nlohmann::json icons =
        scene.actions().panel("ShowBuff").value("icons", nlohmann::json::array());
    std::vector<QVariantMap> rows;
    for (size_t i = 0; i < icons.size(); ++i) {
        const nlohmann::json& icon = icons[i];
        const std::string path = icon.value("icon", std::string());
        rows.push_back({{"key", QString("%1 %2").arg(i).arg(QString::fromStdString(path))},
                        {"icon", QString::fromStdString(path)},
                        {"frame", toVariant(icon.value("frame", nlohmann::json::array()))},
                        {"level", QString::fromStdString(icon.value("level", std::string()))},
                        {"mask", icon.contains("mask") ? icon["mask"].get<double>() : -1.0}});
    }
    buffs_.setRows(std::move(rows));
}
