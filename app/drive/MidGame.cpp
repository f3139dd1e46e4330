#include "MidGame.h"

#include <algorithm>
#include <iostream>

#include "BridgeProbe.h"
#include "GameBridge.h"
#include "UiDriver.h"
#include "attributes/PlayerAllAttribute.h"
#include "attributes/SavedPlayer.h"
#include "combat/Fight.h"
#include "combat/Rewards.h"
#include "core/tables/Tables.h"
#include "feedback/FeatureContext.h"
#include "items/CaiLiao.h"
#include "items/DiaoLuoZhuangBei.h"

namespace midgame {

namespace {

struct Run {
    GameBridge& bridge;

    void play(double seconds) { ui::play(bridge, seconds); }
    kelvora::Scene& scene() { return *BridgeProbe::scene(bridge); }
    kelvora::PlayerSaveData& player() { return kelvora::SavedPlayer(scene()); }
};

}  // namespace

// Every first-opening tutorial of these panels marked seen.
void seeItemTutorials(GameBridge& bridge) {
    Run run{bridge};
    auto& flags = run.player().xinShouJiaoChengData;
    flags.beiBaoJieMianJiaoCheng = flags.shuXingJieMianJiaoCheng = true;
    flags.zhuanShengJieMianJiaoCheng = flags.lunHuiJieMianJiaoCheng = true;
    flags.zhuangBeiXiangQingJieMianJiaoCheng = flags.caiLiaoXiangQingJieMianJiaoCheng = true;
    flags.daZaoJieMianJiaoCheng = true;
}

// Levels gained the way victories pay them, then the hero rebuilt as after
// the next pause between encounters.
void levelTo(GameBridge& bridge, float level) {
    Run run{bridge};
    kelvora::PlayerSaveData& p = run.player();
    while (p.playerData.level < level) {
        p.playerData.Exp = kelvora::GetUpExp(p);
        kelvora::LevelUp(p);
    }
    kelvora::Scene& scene = run.scene();
    scene.get<kelvora::Fight>().player->InitZhuXian(scene.get<kelvora::PlayerAllAttribute>());
}

// A mid-game hero: level 86, a bag of `pieces` of mixed qualities with
// three worn pieces, stones and common materials, a few artifacts.
void withBag(GameBridge& bridge, int pieces) {
    Run run{bridge};
    kelvora::Scene& scene = run.scene();
    kelvora::PlayerSaveData& p = run.player();
    // Before the first rebirth: the rebirth and campaign gates still hold.
    p.zhuanShengData.reincarnationCnt = 0;
    p.zhuanShengData.lunHuiCnt = 0;
    levelTo(bridge, 86);
    p.yongJiuZiYuanData.equiBageCap = static_cast<float>(std::max(200, pieces + 20));
    p.yongJiuZiYuanData.zhuangBeiChongSuShi = 3;
    p.yongJiuZiYuanData.zhuangBeiJinShengShi = 1;
    p.yongJiuZiYuanData.yinBi = 48200;
    p.yongJiuZiYuanData.shenBingDian = 1350;
    p.playerShenMiLiLiangData.gongXianDengJiData.contribute = 3600;
    kelvora::DiaoLuoZhuangBei generator(scene);
    // Mostly common pieces with a rarer tail, as drops come.
    static constexpr int kQualities[] = {0, 1, 1, 2, 0, 2, 3, 1, 2, 4, 1, 3, 0, 2, 5};
    auto& bag = p.playerZhuangBeiBeiBaoLanData;
    bag.clear();
    for (int i = 0; i < pieces; ++i) {
        const bool unique = i % 29 == 17;
        bag.push_back(unique ? generator.InitAndGet(5, 6)
                             : generator.InitAndGet(-1, kQualities[i % std::size(kQualities)]));
    }
    auto& worn = p.playerZhuangBeiLanData;
    worn.clear();
    for (const int slot : {0, 1, 3}) {
        for (int tries = 0; tries < 400; ++tries) {
            kelvora::ZhuangBeiPtr piece = generator.InitAndGet(2, 3);
            if (static_cast<int>(piece->zhuangBeiLeiXing) == slot) {
                piece->isChuanDai = true;
                worn.push_back(piece);
                break;
            }
        }
    }
    auto& caiLiao = scene.get<kelvora::CaiLiao>();
    const int stones[] = {260, 120, 40, 12, 3};
    for (int k = 0; k < 5; ++k) {
        caiLiao.CaiLiaoGeneration(40008 + k, stones[k]);
    }
    const int common[] = {180, 95, 60, 24, 9, 3, 1};
    for (int k = 0; k < 7; ++k) {
        caiLiao.CaiLiaoGeneration(40001 + k, common[k]);
    }
    const auto& artifacts = kelvora::GameTables(scene).shenQiExcelData;
    p.playerShenQiData.clear();
    for (size_t i = 0; i < std::min<size_t>(3, artifacts.size()); ++i) {
        p.playerShenQiData.push_back(artifacts[i]);
        p.playerShenQiData.back().shenQiLv = static_cast<int32_t>(3 + 4 * i);
    }
}

bool startWithBag(GameBridge& bridge, int pieces) {
    Run run{bridge};
    ui::playPastStart(bridge);
    if (bridge.start()->state() != GameStart::State::Main) {
        std::cout << "the game did not reach the main screen\n";
        return false;
    }
    ui::closeTutorial(run.bridge);
    // After other screenshots: back on the fight tab with no panel open.
    ui::backToFight(run.bridge);
    run.play(0.7);
    withBag(bridge, pieces);
    return true;
}

// A hero some weeks in: five rebirths, three towers with first victories,
// codex progress on the first pages, a few artifacts, twelve sign-ins.
void someWeeksIn(GameBridge& bridge) {
    Run run{bridge};
    kelvora::PlayerSaveData& p = run.player();
    p.zhuanShengData.reincarnationCnt = 6;
    p.yongJiuZiYuanData.yinBi = 2'480'000;
    p.yongJiuZiYuanData.jinBi = 20'000;
    p.yongJiuZiYuanData.shenBingDian = 3'200;
    p.yongJiuZiYuanData.shenYunSuiPian = 640;
    p.yongJiuZiYuanData.qianDaoCnt = 12;
    p.meiRiRenWuData.qianDaoCnt = 1;
    p.playerFuBenData.yinBiFuBenMaxNanDu = 3;
    p.playerFuBenData.shenQiFuBenMaxNanDu = 2;
    if (!p.linShiZiYuanData) {
        p.linShiZiYuanData = kelvora::LinShiZiYuanData{};
    }
    p.linShiZiYuanData->tongBi = 86'000;
    for (int map = 1; map <= 3; ++map) {
        p.diTuData.mapJiLu.set(map, 1, 1, true);
    }
    int n = 0;
    for (auto& [id, e] : p.playerTuJianData) {
        if (e.Id > 1030000) {
            continue;
        }
        // Most of the first two towers met; some ready to level up.
        if (n % 5 != 4) {
            e.killCnt = static_cast<float>(20 + 37 * n % 400);
            e.shuLianDuLv = n % 4;
            e.shuLianDuExp = e.meiJiShuLianDuNeedKillCnt * static_cast<float>(e.shuLianDuLv + 1) *
                             (n % 3 == 0 ? 1.2F : 0.45F);
        }
        ++n;
    }
    // Four artifacts bought in the shop, one of them raised a few levels.
    for (int i = 0; i < 4; ++i) {
        p.yongJiuZiYuanData.jinBi += 10'000;
        run.bridge.actions()->press("ShangDian.gouMaiShangPin", {"50204"});
    }
    run.bridge.actions()->press("ShangDian.CloseHuoDeKuang");
    if (!p.playerShenQiData.empty()) {
        p.playerShenQiData.front().shenQiLv = 3;
    }
}

}  // namespace midgame
