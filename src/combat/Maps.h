#pragma once

#include <array>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/upgrade/SavedRanges.h"
#include "engine/Controller.h"

namespace kelvora {

// The navigator: moves the current place one floor, tower or difficulty at
// a time, gated by the cleared-floor grid, climbs automatically after an
// encounter when the fight's switch is on, and names the places.
class Maps : public Controller {
  public:
    static constexpr int kMaxMap = SavedRanges::kMaxMap;
    static constexpr int kMaxArea = SavedRanges::kMaxArea;
    static constexpr int kMaxNanDu = SavedRanges::kMaxNanDu;

    explicit Maps(Scene& scene);
    void Start() override;

    void nextNanDu();
    void beforeNanDu();
    void nextProgress();
    void beforeProgress();
    void nextMap();
    void beforeMap();
    // Enters tower mapId (1 … 10) at floor 50 when x < 0, else at floor 1.
    void choiceMap(int mapId, int x);
    void ZiDongChuangGuan(bool win);

    // Names with an index outside their table are empty.
    const std::string& MapName(int map) const;
    const std::string& NanDuName(int nanDu) const;
    // "初始之塔1层\n新手"; empty outside the grid.
    const std::string& MapAreaDifficulty(int map, int area, int nanDu) const;

    nlohmann::json PanelJson() const;

    std::array<std::string, kMaxMap + 1> mapName;
    std::array<std::string, kMaxNanDu + 1> nanDuName;

  private:
    void tip(std::string text);
    void endEncounter();
    std::vector<std::string> mapAreaDifficulty_;  // [map][area][nanDu], 11 × 51 × 9
};

}  // namespace kelvora
