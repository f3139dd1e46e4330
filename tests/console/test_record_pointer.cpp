/*
 * Checks that reading one value of the player record by JSON pointer gives what converting the
 * whole record and looking the pointer up there would give. The full JSON form serves as the
 * reference, so the tests state no expected values of their own. The sample record decides which
 * containers the comparison covers.
 */
#include <gtest/gtest.h>

#include "core/json/PlayerJson.h"
#include "core/json/RecordPointer.h"

namespace kelvora {
namespace {

// A record with something in every kind of container the walk goes through.
PlayerSaveData sampleRecord() {
    PlayerSaveData p;
    p.playerData.level = 321;
    p.diTuData.mapJiLu.set(1, 12, 1, true);
    p.diTuData.mapJiLu.set(2, 3, 4, true);
    auto piece = std::make_shared<ZhuangBeiData>();
    piece->name = "铁剑";
    piece->pinZhi = 4;
    piece->zhuangBeiCiTiao = {EquiEntry{30003, 1.5F}, EquiEntry{30005, 2.5F}};
    // An empty slot is left out of the JSON form; positions count without it.
    p.playerZhuangBeiBeiBaoLanData = {nullptr, piece, std::make_shared<ZhuangBeiData>()};
    MonsterData wolf;
    wolf.name = "狼";
    p.playerTuJianData.add(1001, wolf);
    // A negative key makes sure that the sign is read as part of the key.
    p.playerTuJianData.add(-7, MonsterData{});
    ChengJiuData done;
    done.isWanCheng = true;
    done.chengJiuId = 3001;
    done.chengJiuName = "初出茅庐";
    p.playerChengJiuData = std::vector<ChengJiuData>{done};
    p.playerShenQiData = {ShenQiData{}};
    p.playerShenQiData[0].shenQiShengJiNeedCaiLiao = {1, 2, 3};
    // Emptied so that the comparison also covers a pointer to a missing part and one that goes
    // below it.
    p.linShiZiYuanData.reset();
    // Slash and tilde are special in a pointer but not in a value, so they must come back
    // unchanged.
    p.name = "a/b~c";
    return p;
}

TEST(RecordPointer, AnswersWhatTheWholeJsonFormAnswers) {
    const PlayerSaveData record = sampleRecord();
    const RecordJson whole = playerToJson(record);
    const char* pointers[] = {
        "",
        "/playerData",
        "/playerData/level",
        "/name",
        "/uid",
        "/linShiZiYuanData",
        "/diTuData/mapJiLu",
        "/diTuData/mapJiLu/1/2",
        "/playerZhuangBeiBeiBaoLanData",
        "/playerZhuangBeiBeiBaoLanData/0/name",
        "/playerZhuangBeiBeiBaoLanData/0/zhuangBeiCiTiao/1",
        "/playerZhuangBeiBeiBaoLanData/1/pinZhi",
        "/playerTuJianData/1001/name",
        "/playerTuJianData/-7",
        "/playerChengJiuData/0/chengJiuName",
        "/playerShenQiData/0/shenQiShengJiNeedCaiLiao/2",
        "/createTime",
        "/diTuData/mapJiLu/5",              // past the cleared cells
        "/playerZhuangBeiBeiBaoLanData/2",  // past the pieces
        "/playerZhuangBeiBeiBaoLanData/-",
        "/playerZhuangBeiBeiBaoLanData/01",
        "/playerZhuangBeiBeiBaoLanData/x",
        "/playerTuJianData/01001",
        "/playerTuJianData/1002",
        "/playerTuJianData/99999999999",
        "/name/0",
        "/uid/x",
        "/linShiZiYuanData/tongBi",
        "/playerData/level/x",
        "/noSuchField",
        "/playerData/",
    };
    for (const char* text : pointers) {
        const RecordJson::json_pointer ptr(text);
        const auto fast = recordAtPointer(record, text);
        // Both sides must agree on whether the value exists before it is read, since at throws for
        // a missing one.
        ASSERT_EQ(fast.has_value(), whole.contains(ptr)) << text;
        if (fast) {
            EXPECT_EQ(*fast, whole.at(ptr)) << text;
        }
    }
}

TEST(RecordPointer, MalformedPointerIsRefused) {
    const PlayerSaveData record = sampleRecord();
    // A pointer must start with a slash, and a tilde must be followed by 0 or 1. Such text is an
    // error, unlike a well-formed pointer that finds nothing.
    for (const char* bad : {"name", "/name~", "/name~2"}) {
        EXPECT_THROW((void)recordAtPointer(record, bad), std::invalid_argument) << bad;
    }
}

}  // namespace
}  // namespace kelvora
