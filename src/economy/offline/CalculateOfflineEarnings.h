#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Controller.h"
#include "engine/DateTime.h"
#include "fighters/Fighters.h"

namespace kelvora {

// The offline summary panel.
struct LiXianShouYiView {
    bool visible = false;
    std::string liXianShouYiText;
};

nlohmann::json ToJson(const LiXianShouYiView& view);

// Turns time spent away into stored offline fights, and shows what the next
// payout brought. The payout itself is TryOfflinePayout (OfflinePayout.h).
class CalculateOfflineEarnings : public Controller {
  public:
    explicit CalculateOfflineEarnings(Scene& scene);

    // offlineTime = whole real seconds from t to now, at most the rank's cap.
    void CalculateOfflineTime(DateTime t);
    // From the last save: adds one fight per two seconds, times the rank's
    // yield rate, to the stored fights.
    void CalOfflineTimeGet();
    // Puts the collected materials into the bag, fills and shows the summary
    // and resets the payout counters.
    void AwardGenerationForOffline();
    // One offline material roll: every material whose threshold is at least
    // the draw adds 1 to the tally.
    void CaiLiaoGenerationForOffline();
    void CloseSummary();

    const LiXianShouYiView& summary() const { return view_; }

    double timeSinceLastLogin = 0;  // seconds
    float offlineTime = 0;
    // Material id → count, in the order first won.
    std::vector<std::pair<float, int32_t>> caiLiaoDict;
    int32_t equiNumb = 0;
    int32_t caiLiaoAllNumb = 0;
    int64_t exp = 0;
    int32_t fightCnt = 0;

  private:
    LiXianShouYiView view_;
};

}  // namespace kelvora
