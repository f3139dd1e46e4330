/*
 * Moves the player's saved place between floors, towers and difficulties, and names each place.
 * The moves edit the saved record directly, show a tip and then end the running encounter;
 * stepping past either end of a tower is handed to nextMap or beforeMap, which go through
 * choiceMap and its gate. ZiDongChuangGuan drives the same moves from a fight's outcome. Start
 * must run before the names are of use, since it fills the tables that the lookups and the panel
 * read.
 */
#include "combat/Maps.h"

#include <fmt/format.h>

#include "attributes/SavedPlayer.h"
#include "combat/Fight.h"
#include "core/json/ViewJson.h"
#include "core/save/SaveRequest.h"
#include "engine/Scene.h"

namespace kelvora {
namespace {

const std::string kEmpty;

// Flattens the three numbers with difficulty running fastest. With 50 floors and 8 difficulties,
// tower 1, floor 1, difficulty 1 lands at (1 * 51 + 1) * 9 + 1 = 469.
size_t PlaceIndex(int map, int area, int nanDu) {
    return (static_cast<size_t>(map) * (Maps::kMaxArea + 1) + static_cast<size_t>(area)) *
               (Maps::kMaxNanDu + 1) +
           static_cast<size_t>(nanDu);
}

}  // namespace

Maps::Maps(Scene& scene) : Controller(scene) {
    ActionRegistry& actions = scene.actions();
    actions.add("Maps.nextNanDu", [this](const ActionArgs&) { nextNanDu(); });
    actions.add("Maps.beforeNanDu", [this](const ActionArgs&) { beforeNanDu(); });
    actions.add("Maps.nextProgress", [this](const ActionArgs&) { nextProgress(); });
    actions.add("Maps.beforeProgress", [this](const ActionArgs&) { beforeProgress(); });
    actions.add("Maps.nextMap", [this](const ActionArgs&) { nextMap(); });
    actions.add("Maps.beforeMap", [this](const ActionArgs&) { beforeMap(); });
    actions.add("Maps.choiceMap", [this](const ActionArgs& args) {
        const int mapId = ActionRegistry::argInt(args, 0);
        const int x = ActionRegistry::argInt(args, 1);
        // choiceMap writes the tower without a range check, so the bound is kept here. x needs
        // none, as only its sign counts.
        if (mapId < 1 || mapId > kMaxMap) {
            throw ActionError(
                fmt::format("argument 1 \"{}\" is not a tower 1 … {}", mapId, kMaxMap));
        }
        choiceMap(mapId, x);
    });
    actions.addPanel("Maps", [this] { return PanelJson(); });
}

void Maps::Start() {
    // Slot 0 of both name tables is blank so that the 1-based ids index them directly.
    mapName = {"",       "初始之塔", "天枢塔", "虚无塔", "迷惘塔", "雷霆塔",
               "噬魂塔", "幻梦塔",   "浮屠塔", "神圣塔", "镇魔塔"};
    nanDuName = {"",
                 "新手",
                 "<color=#00FF00FF>简单</color>",
                 "<color=#0000FFFF>普通</color>",
                 "<color=#800080FF>困难</color>",
                 "<color=#FFA500FF>噩梦</color>",
                 "<color=#FFD700FF>地狱</color>",
                 "<color=#FF0000FF>灭世</color>",
                 "<color=#4B4B4BFF>天穹</color>"};
    // The index of the first place beyond the last tower equals the table's size: 11 * 51 * 9 =
    // 5049. Entries with a zero tower, floor or difficulty stay empty strings.
    mapAreaDifficulty_.assign(PlaceIndex(kMaxMap + 1, 0, 0), std::string());
    for (int m = 1; m <= kMaxMap; ++m) {
        for (int a = 1; a <= kMaxArea; ++a) {
            const std::string s = fmt::format("{}{}层", mapName[static_cast<size_t>(m)], a);
            for (int d = 1; d <= kMaxNanDu; ++d) {
                mapAreaDifficulty_[PlaceIndex(m, a, d)] =
                    s + "\n" + nanDuName[static_cast<size_t>(d)];
            }
        }
    }
}

const std::string& Maps::MapName(int map) const {
    return map >= 0 && map <= kMaxMap ? mapName[static_cast<size_t>(map)] : kEmpty;
}

const std::string& Maps::NanDuName(int nanDu) const {
    return nanDu >= 0 && nanDu <= kMaxNanDu ? nanDuName[static_cast<size_t>(nanDu)] : kEmpty;
}

// The emptiness test covers calls made before Start has filled the table. The result refers to a
// stored string, so no text is built per call.
const std::string& Maps::MapAreaDifficulty(int map, int area, int nanDu) const {
    if (map < 0 || map > kMaxMap || area < 0 || area > kMaxArea || nanDu < 0 || nanDu > kMaxNanDu ||
        mapAreaDifficulty_.empty()) {
        return kEmpty;
    }
    return mapAreaDifficulty_[PlaceIndex(map, area, nanDu)];
}

void Maps::nextNanDu() {
    DiTuData& place = SavedPlayer(scene()).diTuData;
    // Only the top of the range stops this step; no cleared floor is asked for.
    if (place.curNanDu + 1 >= kMaxNanDu + 1) {
        tip("最大难度");
        return;
    }
    place.curNanDu += 1;
    tip(fmt::format("选择难度{}", place.curNanDu));
    endEncounter();
    RequestSave(scene());
}

void Maps::beforeNanDu() {
    DiTuData& place = SavedPlayer(scene()).diTuData;
    if (place.curNanDu - 1 <= 0) {
        tip("最低难度");
        return;
    }
    place.curNanDu -= 1;
    tip(fmt::format("选择难度{}", place.curNanDu));
    endEncounter();
}

void Maps::nextProgress() {
    DiTuData& place = SavedPlayer(scene()).diTuData;
    // From floor 50 the step leads to the next tower, where choiceMap applies the gate. nextMap
    // requests its own save, hence the early return.
    if (place.curArea + 1 >= kMaxArea + 1) {
        nextMap();
        return;
    }
    // Only the mark for difficulty 1 opens the next floor. A win at difficulty 3 sets a different
    // mark and does not count here.
    if (place.mapJiLu.get(place.curMap, place.curArea, 1)) {
        place.curArea += 1;
        tip(fmt::format("前往{}层", place.curArea));
        endEncounter();
    } else {
        tip("需通关该层难度1");
    }
    RequestSave(scene());
}

void Maps::beforeProgress() {
    DiTuData& place = SavedPlayer(scene()).diTuData;
    // Going down from floor 1 enters the tower below at its top floor: tower 3 floor 1 leads to
    // tower 2 floor 50.
    if (place.curArea - 1 <= 0) {
        beforeMap();
        return;
    }
    place.curArea -= 1;
    tip(fmt::format("前往{}层", place.curArea));
    endEncounter();
}

void Maps::nextMap() {
    const DiTuData& place = SavedPlayer(scene()).diTuData;
    if (place.curMap < kMaxMap) {
        choiceMap(place.curMap + 1, 1);
        RequestSave(scene());
    } else {
        tip("前方一团迷雾");
    }
}

void Maps::beforeMap() {
    const DiTuData& place = SavedPlayer(scene()).diTuData;
    if (place.curMap > 1) {
        choiceMap(place.curMap - 1, -1);
    } else {
        tip("前方一团迷雾");
    }
}

void Maps::choiceMap(int mapId, int x) {
    DiTuData& place = SavedPlayer(scene()).diTuData;
    // Entering tower 3 needs floor 50 of tower 2 cleared at difficulty 1; tower 1 is open to
    // everyone. A refusal returns before any field changes, so the place and the running encounter
    // stay as they were.
    if (mapId != 1 && !place.mapJiLu.get(mapId - 1, kMaxArea, 1)) {
        tip("需通关" + MapName(mapId - 1) + NanDuName(1) + "难度");
        return;
    }
    // Each change of tower starts again at difficulty 1, whatever was chosen before.
    place.curNanDu = 1;
    place.curArea = 1;
    place.curMap = mapId;
    if (x < 0) {
        place.curArea = kMaxArea;
    }
    tip("前往" + MapName(mapId));
    endEncounter();
}

void Maps::ZiDongChuangGuan(bool win) {
    Fight* fight = scene().find<Fight>();
    if (fight == nullptr || !fight->ziDongFightToggle) {
        return;
    }
    if (win) {
        nextProgress();
    } else {
        // Read before the step down, so that the message names the lost floor: a defeat on floor
        // 12 reports 12 although the place is then 11.
        const int32_t lost = SavedPlayer(scene()).diTuData.curArea;
        beforeProgress();
        fight->ziDongFightToggle = false;
        fight->ziDongStopReason = "第" + std::to_string(lost) + "层战败";
        tip("战斗失败停止自动闯关");
    }
}

namespace {

// fields() lists the JSON keys for viewToJson, so a new member has to be added there as well to
// reach the panel.
struct PlacePanel {
    int32_t curMap = 0;
    int32_t curArea = 0;
    int32_t curNanDu = 0;
    std::string mapName;
    std::string nanDuName;
    std::string place;
    static constexpr auto fields() {
        return std::make_tuple(
            field("curMap", &PlacePanel::curMap), field("curArea", &PlacePanel::curArea),
            field("curNanDu", &PlacePanel::curNanDu), field("mapName", &PlacePanel::mapName),
            field("nanDuName", &PlacePanel::nanDuName), field("place", &PlacePanel::place));
    }
};

}  // namespace

nlohmann::json Maps::PanelJson() const {
    const DiTuData& place = SavedPlayer(scene()).diTuData;
    return viewToJson(PlacePanel{place.curMap, place.curArea, place.curNanDu, MapName(place.curMap),
                                 NanDuName(place.curNanDu),
                                 MapAreaDifficulty(place.curMap, place.curArea, place.curNanDu)});
}

void Maps::tip(std::string text) {
    scene().presentation().tip(std::move(text));
}

// Called after the new place is written, so that the group met at the old place is not fought on.
// A scene without a fight needs nothing cleared.
void Maps::endEncounter() {
    if (Fight* fight = scene().find<Fight>()) {
        fight->ClearMonsters();
    }
}

}  // namespace kelvora
