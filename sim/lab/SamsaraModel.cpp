/*
 * A player model that compares the materials in the bag with the table row for the next samsara
 * and, when every tier is covered, presses the samsara buttons. It keeps no state: each act reads
 * the count and the bag afresh.
 */
#include <array>

#include "items/CaiLiao.h"
#include "lab/Models.h"

namespace kelvora::lab {
namespace {

// Tries a samsara whenever the bag holds the materials the next one costs.
class SamsaraModel final : public PlayerModel {
  public:
    void act(LabPlayer& player) override {
        const PlayerSaveData& record = player.record();
        const auto& rows = player.tables().lunHuiDiaoLuoPinZhiGaiLvExcelData;
        const int32_t cnt = record.zhuanShengData.lunHuiCnt;
        const CaiLiao* caiLiao = player.scene().find<CaiLiao>();
        // The count of samsaras done is also the index of the next one's row, so after 2 the model
        // reads rows[2]. Past the last row there is nothing to try.
        if (cnt < 0 || static_cast<size_t>(cnt) >= rows.size() || caiLiao == nullptr) {
            return;
        }
        const auto& need = rows[static_cast<size_t>(cnt)].needCaiLiao;
        const TongYongCaiLiaoXiaoHaoData h = caiLiao->GetTongYongCaiLiaoFromBeiBao();
        const std::array<float, 7> have = {h.yiJieCaiLiao, h.erJieCaiLiao, h.sanJieCaiLiao,
                                           h.siJieCaiLiao, h.wuJieCaiLiao, h.liuJieCaiLiao,
                                           h.qiJieCaiLiao};
        for (size_t tier = 0; tier < have.size(); ++tier) {
            // A row may list fewer than seven tiers; a tier it leaves out costs nothing. One tier
            // short is enough to wait for a later tick.
            if (tier < need.size() && have[tier] < need[tier]) {
                return;
            }
        }
        player.press("LunHui.RefreshPanel");
        player.press("LunHui.StartLunHui");
    }
};

}  // namespace

std::unique_ptr<PlayerModel> makeSamsaraModel() {
    return std::make_unique<SamsaraModel>();
}

}  // namespace kelvora::lab
