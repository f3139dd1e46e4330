#include "economy/EconomyContext.h"

#include "core/save/PlayerManager.h"
#include "core/save/SaveRequest.h"
#include "engine/Scene.h"
#include "shell/sound/SoundManager.h"
#include "shell/tutorial/TutorialManager.h"

namespace kelvora {

PlayerSaveData& EconomyPlayer(const Scene& scene) {
    return scene.get<PlayerManager>().player;
}

const Tables& EconomyTables(const Scene& scene) {
    return scene.get<const Tables>();
}

DateTime EconomyNow(const Scene& scene) {
    return scene.host().localNow();
}

void EconomyTip(Scene& scene, std::string text) {
    scene.presentation().tip(std::move(text));
}

void EconomyClickSound(Scene& scene) {
    if (SoundManager* sound = scene.find<SoundManager>()) {
        sound->PlayClickSound();
    }
}

void EconomyRequestSave(Scene& scene) {
    RequestSave(scene);
}

LinShiZiYuanData& LinShi(PlayerSaveData& player) {
    if (!player.linShiZiYuanData) {
        player.linShiZiYuanData = LinShiZiYuanData{};
    }
    return *player.linShiZiYuanData;
}

CaiLiaoData NewCaiLiaoStack(const Tables& tables, int32_t caiLiaoId) {
    CaiLiaoData stack;
    stack.type = 1;
    for (const CaiLiaoData& row : tables.caiLiaoExcelData) {
        if (row.caiLiaoId == caiLiaoId) {
            stack.caiLiaoId = row.caiLiaoId;
            stack.name = row.name;
            stack.imageId = row.imageId;
            stack.waiKuangId = row.waiKuangId;
            stack.jianJie = row.jianJie;
            stack.money = row.money;
            stack.pinZhi = row.pinZhi;
        }
    }
    return stack;
}

void AddCaiLiaoToBag(PlayerSaveData& player, const Tables& tables, int32_t caiLiaoId, float cnt) {
    auto& bag = player.playerCaiLiaoBeiBaoLanData;
    bool found = false;
    for (CaiLiaoData& stack : bag) {
        if (stack.caiLiaoId == caiLiaoId) {
            stack.caiLiaoNumb += cnt;
            found = true;
        }
    }
    if (!found) {
        bag.push_back(NewCaiLiaoStack(tables, caiLiaoId));
        bag.back().caiLiaoNumb += cnt;
    }
}

bool BeiBaoIsFull(const PlayerSaveData& player) {
    return player.yongJiuZiYuanData.equiBageCap <=
           static_cast<float>(player.playerZhuangBeiBeiBaoLanData.size());
}

}  // namespace kelvora
