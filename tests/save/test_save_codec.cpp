/*
 * Checks both encodings of the save record, MessagePack and JSON: first the defaults of a fresh
 * record, then exact round trips, then input or records that must be refused. Records from the
 * test helpers are encoded, decoded and handed to firstDifference, which gives the path of the
 * first unequal field, or an empty string when nothing differs. Maps packed by hand go straight to
 * decodeMsgpack without the file container, so they can leave fields out, add unknown ones or hold
 * values of the wrong kind. The tests share no state: each builds its own records and bytes.
 */
#include <gtest/gtest.h>

#include <msgpack.hpp>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/json/PlayerJson.h"
#include "core/save/Codec.h"
#include "core/save/SaveFile.h"
#include "core/save/Snapshot.h"
#include "support/Records.h"

namespace kelvora {
namespace {

using testing::firstDifference;

// A save that leaves a field out gets these same values when it is decoded, so changing a default
// here also changes what such saves load as.
TEST(SaveRecords, FreshRecordHoldsTheGameDefaults) {
    const PlayerSaveData p;
    EXPECT_EQ(p.name, "勇者");
    EXPECT_FALSE(p.uid.has_value());
    EXPECT_EQ(p.createTime.ticks(), 0);
    const PlayerData& h = p.playerData;
    EXPECT_EQ(h.level, 1);
    EXPECT_EQ(h.attack, 20);
    EXPECT_EQ(h.pDef, 5);
    EXPECT_EQ(h.Def, 5);
    EXPECT_EQ(h.HP, 100);
    EXPECT_EQ(h.maxHP, 100);
    EXPECT_EQ(h.attackInterval, 1);
    EXPECT_EQ(h.criticalDamage, 1.5F);
    EXPECT_EQ(h.hitRate, 1);
    EXPECT_EQ(h.criticalRate + h.dodgeRate + h.Exp + h.STR + h.AGI + h.CON + h.INT, 0);
    EXPECT_EQ(p.diTuData.curMap, 1);
    EXPECT_EQ(p.diTuData.curArea, 1);
    EXPECT_EQ(p.diTuData.curNanDu, 1);
    EXPECT_EQ(p.diTuData.mapJiLu, MapJiLu{});
    EXPECT_EQ(p.yongJiuZiYuanData.equiBageCap, 200);
    EXPECT_EQ(p.meiRiRenWuData, (MeiRiRenWuData{10, 1, 3, 3}));
    EXPECT_EQ(p.zhuanShengData.shengYuShuaXinCiShu, 5);
    EXPECT_TRUE(p.sheZhiData.yinXiaoIsOpen);
    // This optional part starts absent while the two below start present. A save without it
    // therefore decodes to nothing, not to a default record.
    EXPECT_FALSE(p.playerChengJiuData.has_value());
    EXPECT_TRUE(p.linShiZiYuanData.has_value());
    EXPECT_TRUE(p.talentData.has_value());
    const WuPinData item;
    EXPECT_EQ(item.pingFen, -1);
    EXPECT_EQ(item.imageId, -1);
    EXPECT_EQ(item.waiKuangId, -1);
    EXPECT_EQ(item.type, -1);
    EXPECT_EQ(item.dengJie, -1);
    EXPECT_EQ(item.pinZhi, -1);
}

TEST(SaveCodec, MaximalRecordRoundTripsExactly) {
    SystemData root;
    root.beforeVersion = "0.0.9";
    root.playerSaveDataList.push_back(testing::MaximalRecord());
    // A reference into root, not a copy: the edits below reach the record that is encoded, and p
    // is the expected value afterwards.
    auto& p = root.playerSaveDataList.front();
    p.playerData.attack = std::numeric_limits<float>::denorm_min();
    p.playerData.Def = -0.0F;
    p.playerData.STR = std::numeric_limits<float>::infinity();

    const SystemData back = decodeSaveFile(encodeSaveFile(root));
    EXPECT_EQ(back.beforeVersion, root.beforeVersion);
    // The version was never set above, so it has to come back as absent and not as an empty
    // string.
    EXPECT_FALSE(back.version.has_value());
    ASSERT_EQ(back.playerSaveDataList.size(), 1U);
    EXPECT_EQ(firstDifference(back.playerSaveDataList[0], p), "");
    // -0.0F == 0.0F is true, so a plain equality could miss a lost sign; the sign bit is read
    // directly.
    EXPECT_TRUE(std::signbit(back.playerSaveDataList[0].playerData.Def));
    EXPECT_EQ(back.playerSaveDataList[0].playerTuJianData.size(), 1600U);
}

TEST(SaveCodec, RichRecordRoundTripsExactly) {
    const PlayerSaveData p = testing::RichRecord();
    // The bare player record is encoded here, without SystemData or the file container around it,
    // so a failure points at the record codec alone.
    const auto back = decodeMsgpack<PlayerSaveData>(encodeMsgpack(p));
    EXPECT_EQ(firstDifference(back, p), "");
    // The comparison itself must see a change deep in the tree.
    PlayerSaveData changed = back;
    // The copy was just shown to equal p, so this edit is the only difference and the reported
    // path must name exactly this field.
    changed.playerZhuangBeiBeiBaoLanData[0]->zhuangBeiCiTiao[4].extValue = 0.004F;
    EXPECT_EQ(firstDifference(changed, p),
              ".playerZhuangBeiBeiBaoLanData[0].zhuangBeiCiTiao[4].extValue");
}

// Equipment pieces are reached through a handle, so a copy could end up sharing them with the live
// record. The edits after the snapshot would then show in it: 99 in place of 1, and an empty affix
// list in place of two.
TEST(SaveCodec, SnapshotOwnsItsPieces) {
    PlayerSaveData live = testing::RichRecord();
    const PlayerSaveData copy = snapshotPlayer(live);
    live.playerZhuangBeiBeiBaoLanData[0]->zhuangBeiQiangHuaLv = 99;
    live.playerZhuangBeiLanData[0]->zhuangBeiCiTiao.clear();
    live.playerTuJianData.clear();
    EXPECT_EQ(copy.playerZhuangBeiBeiBaoLanData[0]->zhuangBeiQiangHuaLv, 1);
    EXPECT_EQ(copy.playerZhuangBeiLanData[0]->zhuangBeiCiTiao.size(), 2U);
    EXPECT_EQ(copy.playerTuJianData.size(), 3U);
}

// A player map written by hand, as an older or newer build would store it.
std::vector<char> handWrittenPlayer(
    const std::function<void(msgpack::packer<msgpack::sbuffer>&)>& body, uint32_t entries) {
    msgpack::sbuffer buf;
    msgpack::packer<msgpack::sbuffer> pk(buf);
    // MessagePack writes the entry count before the entries, so it has to be known up front and
    // match the key-value pairs that body packs. Too high a count makes the map look cut short;
    // too low a count leaves bytes behind it.
    pk.pack_map(entries);
    body(pk);
    return {buf.data(), buf.data() + buf.size()};
}

TEST(SaveCodec, MissingFieldsTakeDefaultsAndUnknownFieldsAreSkipped) {
    const auto bytes = handWrittenPlayer(
        [](auto& pk) {
            pk.pack(std::string("name"));
            pk.pack(std::string("老玩家"));
            // Every kind of value, stepped over without being read.
            pk.pack(std::string("fieldFromTheFuture"));
            // The unknown value is a map whose one entry is a list of seven: two integers, a
            // double, binary data, a long string, a map and an empty list. Skipping has to consume
            // all of it, or the next key, diTuData, would be read from the middle of it.
            pk.pack_map(1);
            pk.pack(std::string("x"));
            pk.pack_array(7);
            pk.pack(1);
            // Forces the two-byte integer form; plain pack(-2) would choose the one-byte form.
            pk.pack_fix_int16(-2);
            pk.pack(1.5);
            pk.pack_bin(3);
            pk.pack_bin_body("abc", 3);
            // 300 characters exceed the 255 that a one-byte length can hold, so the string gets a
            // two-byte length.
            pk.pack(std::string(300, 'y'));
            pk.pack_map(1);
            // A real field name inside the unknown value: it must not be taken for the curMap of
            // diTuData, which is set to 3 further down.
            pk.pack(std::string("curMap"));
            pk.pack_array(2);
            pk.pack_nil();
            pk.pack(true);
            pk.pack_array(0);
            pk.pack(std::string("diTuData"));
            pk.pack_map(2);
            pk.pack(std::string("curMap"));
            pk.pack(3);
            pk.pack(std::string("curNanDu"));
            // An int32 field sent in the eight-byte form: what counts is whether the value fits,
            // not how wide it was stored.
            pk.pack_fix_int64(-300);
            pk.pack(std::string("talentData"));
            pk.pack_nil();
        },
        4);
    const auto p = decodeMsgpack<PlayerSaveData>(bytes);
    EXPECT_EQ(p.name, "老玩家");
    EXPECT_EQ(p.diTuData.curMap, 3);
    EXPECT_EQ(p.diTuData.curNanDu, -300);
    // curArea is missing from a sub-record that is present, while playerData below is missing as a
    // whole; both fall back to the defaults.
    EXPECT_EQ(p.diTuData.curArea, 1);
    EXPECT_EQ(p.playerData.attack, 20);
    EXPECT_EQ(p.yongJiuZiYuanData.equiBageCap, 200);
    EXPECT_TRUE(p.linShiZiYuanData.has_value());  // left out: a default record
    EXPECT_FALSE(p.talentData.has_value());       // stored as nothing: for the upgrade to fill
    EXPECT_FALSE(p.playerChengJiuData.has_value());
}

TEST(SaveCodec, ValuesThatDoNotFitNameTheirField) {
    using Pack = std::function<void(msgpack::packer<msgpack::sbuffer>&)>;
    struct Case {
        std::string record;  // a sub-record of the player, or "" for a player field
        std::string field;
        Pack value;
        std::string message;
    };
    // Most of the bad values sit just outside what fits: 1 << 31 is 2147483648, one above the
    // largest int32, while 1e300 is far above the largest float. The 9639 bytes are 21 × 51 × 9,
    // one for each combination of map 0 to 20, area 0 to 50 and nanDu 0 to 8.
    const std::vector<Case> cases = {
        {"diTuData", "curMap", [](auto& pk) { pk.pack(std::string("three")); },
         "diTuData.curMap: expected an int32, found string"},
        {"diTuData", "curMap", [](auto& pk) { pk.pack(int64_t{1} << 31); },
         "diTuData.curMap: an int32 out of range"},
        {"playerData", "level", [](auto& pk) { pk.pack(1e300); },
         "playerData.level: number out of float range"},
        {"", "createTime", [](auto& pk) { pk.pack(-1); }, "createTime: date-time out of range"},
        {"diTuData", "mapJiLu",
         [](auto& pk) {
             pk.pack_bin(3);
             pk.pack_bin_body("abc", 3);
         },
         "diTuData.mapJiLu: expected 9639 bytes, found 3"},
        {"", "playerShenQiData", [](auto& pk) { pk.pack_map(0); },
         "playerShenQiData: expected a list, found map"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const auto bytes = handWrittenPlayer(
            [&](auto& pk) {
                // With a record name the field is wrapped in a one-entry map; without one it goes
                // straight into the player. Either way the player map has one entry, which is the
                // count passed below.
                if (!c.record.empty()) {
                    pk.pack(c.record);
                    pk.pack_map(1);
                }
                pk.pack(c.field);
                c.value(pk);
            },
            1);
        try {
            decodeMsgpack<PlayerSaveData>(bytes);
            ADD_FAILURE() << "decoded";
        } catch (const DecodeError& e) {
            // The whole message is compared, so a missing or doubled part of the field path fails
            // as well.
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST(SaveCodec, CodexRefusesTheSameIdTwice) {
    const auto bytes = handWrittenPlayer(
        [](auto& pk) {
            pk.pack(std::string("playerTuJianData"));
            pk.pack_map(2);
            // Both entries are empty maps under one id. If the repeat were let through, one of the
            // two would be lost without a word.
            for (int i = 0; i < 2; ++i) {
                pk.pack(1000101);
                pk.pack_map(0);
            }
        },
        1);
    try {
        decodeMsgpack<PlayerSaveData>(bytes);
        ADD_FAILURE() << "decoded";
    } catch (const DecodeError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "playerTuJianData[1000101]: second entry under the same key");
    }
}

TEST(SaveCodec, ForgedCountsAreRefusedByTheReader) {
    // An array header claiming four billion elements, with nothing behind it.
    const std::vector<char> forged = {static_cast<char>(0xdd), static_cast<char>(0xff),
                                      static_cast<char>(0xff), static_cast<char>(0xff),
                                      static_cast<char>(0xff)};
    // The five bytes are an array header with the count 0xffffffff, or 4294967295. Room must not
    // be set aside on the strength of that number alone.
    EXPECT_THROW(decodeMsgpack<PlayerSaveData>(forged), DecodeError);
    std::vector<char> deep;
    for (int i = 0; i < 100; ++i) {
        deep.push_back(static_cast<char>(0x91));  // a list holding a list …
    }
    // A nil closes the innermost list, so these 101 bytes are complete MessagePack and cannot be
    // refused for being cut short.
    deep.push_back(static_cast<char>(0xc0));
    EXPECT_THROW(decodeMsgpack<PlayerSaveData>(deep), DecodeError);

    // Every list within its cap, the whole far beyond any save: an unknown
    // field of 40 lists of 65,535 nils. Refused before the reader builds it.
    const std::vector<char> wide = testing::UnknownFieldOfNils(40);
    try {
        decodeMsgpack<PlayerSaveData>(wide);
        ADD_FAILURE() << "accepted";
    } catch (const DecodeError& e) {
        // 40 × 65,535 is 2,621,400 nils, more than the total allowed. The exact text shows that
        // this limit stopped the read and not the unknown field or a list's own cap.
        EXPECT_STREQ(e.what(), "more than 2097152 values");
    }
    // The richest real record is far inside the total.
    SystemData root;
    root.playerSaveDataList.push_back(testing::MaximalRecord());
    // The margin gives early warning: a record that grows past about 209,715 values fails here,
    // long before a player's save would be refused.
    EXPECT_LT(CountMsgpackValues(encodeMsgpack(root), DecodeLimits::kValues),
              DecodeLimits::kValues / 10);
}

// The writer holds a record to the reader's limits, with the same numbers:
// whatever it writes reads back, and what it refuses names the field.
TEST(SaveCodec, TheWriterRefusesWhatTheReaderWould) {
    struct Case {
        const char* label;
        // Sets one part of the record to its limit plus extra: 0 gives the largest size that must
        // be accepted, 1 the smallest that must be refused.
        std::function<void(PlayerSaveData&, size_t extra)> grow;
        const char* field;
        bool atTheLimit = true;  // also read back a record right at the limit
    };
    // Each expected text stops before the size, so the cases hold when a limit in DecodeLimits
    // changes.
    const std::vector<Case> cases = {
        {"name", [](auto& p, size_t extra) { p.name.assign(DecodeLimits::kStr + extra, 'n'); },
         "playerSaveDataList[0].name: string of "},
        {"talent ids",
         [](auto& p, size_t extra) {
             p.talentData->talentADDData.talentIdList.assign(DecodeLimits::kArray + extra, 8001);
         },
         "playerSaveDataList[0].talentData.talentADDData.talentIdList: list of "},
        {"affixes of a worn piece",
         [](auto& p, size_t extra) {
             p.playerZhuangBeiLanData.at(1)->zhuangBeiCiTiao.resize(DecodeLimits::kArray + extra);
         },
         "playerSaveDataList[0].playerZhuangBeiLanData[1].zhuangBeiCiTiao: list of "},
        {"codex",
         [](auto& p, size_t extra) {
             // Cleared first because the record already has codex entries, which would add to the
             // count or clash with the ids from 0 up.
             p.playerTuJianData.clear();
             for (size_t i = 0; i < DecodeLimits::kMap + extra; ++i) {
                 p.playerTuJianData.add(static_cast<int32_t>(i), MonsterData{});
             }
         },
         "playerSaveDataList[0].playerTuJianData: map of ", false},  // 65,536 monsters: slow
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SystemData root;
        root.playerSaveDataList.push_back(testing::RichRecord());
        if (c.atTheLimit) {
            c.grow(root.playerSaveDataList[0], 0);
            const SystemData back = decodeSaveFile(encodeSaveFile(root));
            EXPECT_EQ(firstDifference(back.playerSaveDataList[0], root.playerSaveDataList[0]), "");
        }

        // The size is set and not added to, so this gives limit + 1 whether or not the block above
        // ran.
        c.grow(root.playerSaveDataList[0], 1);
        try {
            encodeSaveFile(root);
            ADD_FAILURE() << "written";
        } catch (const RecordLimitError& e) {
            EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << e.what();
        }
    }
}

TEST(PlayerJsonView, RoundTripsAndKeepsCodexOrder) {
    const PlayerSaveData p = testing::RichRecord();
    // In JSON the codex is an object keyed by the id as text, and mapJiLu is a list of [map, area,
    // nanDu] triples for the places that are set, where MessagePack stores it as one block of
    // bytes.
    const RecordJson j = playerToJson(p);
    EXPECT_EQ(j["playerTuJianData"].begin().key(), "1000103");
    EXPECT_EQ(j["diTuData"]["mapJiLu"], RecordJson::parse("[[1,1,1],[2,7,3],[20,50,8]]"));
    // Dates go out as a tick count, though reading also takes date text, as the next test shows.
    EXPECT_EQ(j["createTime"], testing::kCreated.ticks());
    EXPECT_EQ(j["uid"], "union-42");
    EXPECT_EQ(firstDifference(playerFromJson(j), p), "");
    // Through text, as the QA console sends it.
    EXPECT_EQ(firstDifference(playerFromJson(RecordJson::parse(j.dump())), p), "");
}

TEST(PlayerJsonView, EditsAndBadInput) {
    RecordJson j = playerToJson(PlayerSaveData{});
    j["yongJiuZiYuanData"]["jinBi"] = 500;
    j["meiRiTime"] = "2026-03-04T05:06:07";
    // The list stands for the whole of mapJiLu: a place it does not name, such as 1,1,1, reads as
    // not set.
    j["diTuData"]["mapJiLu"] = RecordJson::parse("[[3,4,5]]");
    const PlayerSaveData edited = playerFromJson(j);
    EXPECT_EQ(edited.yongJiuZiYuanData.jinBi, 500);
    EXPECT_EQ(edited.meiRiTime, DateTime::parse("2026-03-04T05:06:07").value());
    EXPECT_TRUE(edited.diTuData.mapJiLu.get(3, 4, 5));
    EXPECT_FALSE(edited.diTuData.mapJiLu.get(1, 1, 1));

    // JSON input is held to strict types: "3" is no integer and 1 is no bool. In [21,1,1] only the
    // map is out of range, one above the highest.
    const std::vector<std::pair<std::string, std::string>> bad = {
        {R"({"diTuData": {"curMap": "3"}})", "diTuData.curMap: expected an int32, found string"},
        {R"({"diTuData": {"mapJiLu": [[21, 1, 1]]}})",
         "diTuData.mapJiLu[0]: expected [map 0…20, area 0…50, nanDu 0…8], found [21,1,1]"},
        {R"({"playerTuJianData": {"abc": {}}})", "playerTuJianData: expected an integer key"},
        {R"({"meiRiTime": "yesterday"})", "meiRiTime: not a date-time: \"yesterday\""},
        {R"({"playerData": [1, 2]})", "playerData: expected a record, found array"},
        {R"({"playerZhuangBeiBeiBaoLanData": [{"isLock": 1}]})",
         "playerZhuangBeiBeiBaoLanData[0].isLock: expected a bool, found number"},
    };
    for (const auto& [text, message] : bad) {
        SCOPED_TRACE(text);
        try {
            playerFromJson(RecordJson::parse(text));
            ADD_FAILURE() << "accepted";
        } catch (const DecodeError& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
    }
}

}  // namespace
}  // namespace kelvora
