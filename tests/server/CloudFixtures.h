#pragma once

#include <string>

#include "core/save/SaveFile.h"

namespace kelvora::server::testing {

struct SaveShape {
    int64_t rebirths = 0;
    int32_t samsara = 0;
    float level = 1;
    int64_t savedAtUtc = 1'800'000'000;  // unix seconds
    std::string name = "勇者";
    int32_t clearedFloor = 0;  // floors 1 … this of tower 1, difficulty 1
};

// The bytes of a save file as the game writes it.
inline std::string MakeSave(const SaveShape& shape) {
    SystemData root;
    PlayerSaveData& p = root.playerSaveDataList.emplace_back();
    p.name = shape.name;
    p.playerData.level = shape.level;
    p.zhuanShengData.reincarnationCnt = shape.rebirths;
    p.zhuanShengData.lunHuiCnt = shape.samsara;
    p.logoutTimeUtc = DateTime::fromTicks(621'355'968'000'000'000 + shape.savedAtUtc * 10'000'000);
    for (int32_t floor = 1; floor <= shape.clearedFloor; ++floor) {
        p.diTuData.mapJiLu.set(1, floor, 1, true);
    }
    const std::vector<char> file = encodeSaveFile(root);
    return {file.begin(), file.end()};
}

}  // namespace kelvora::server::testing
