/*
 * Builds sample records with fixed values, compares two records field by field, and prepares raw
 * bytes for a save reader to meet. MaximalRecord starts from RichRecord and swaps several
 * containers for large ones, and both take their pieces from SamplePiece, so a changed value there
 * reaches every record built on it. firstDifference hands over to detail::diff, which recurses
 * through containers, pointers and types with fields() until it meets a mismatch, then returns the
 * path to it. resealHeader and UnknownFieldOfNils work on plain bytes and use none of the records.
 */
#pragma once

// Sample save records and what the save tests do with them: a header resealed
// after an edit, and a structural comparison that reports the first field
// that differs (pieces compared by content, floats by their bits).

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <xxhash.h>

#include "core/records/PlayerSaveData.h"
#include "core/save/RecordWalk.h"
#include "support/Tables.h"
#include "support/TempDir.h"

namespace kelvora::testing {

// The low digits are deliberately not round: a codec that keeps only coarser time would change
// this value and the comparison would show it.
inline const DateTime kCreated = DateTime::fromTicks(639'030'000'001'234'567);

// Recomputes a save file's checksum after a test edited its header: the file
// a build with another format, or a forger, would write.
inline void resealHeader(std::vector<char>& file) {
    // The digest covers bytes 0–31 and everything from byte 40 on, leaving out bytes 32–39, where
    // it is stored itself. The file must hold at least 40 bytes, since the unsigned subtraction of
    // kHeader below would wrap on a shorter one.
    constexpr size_t kHeader = 40;
    constexpr size_t kChecksumAt = 32;
    XXH64_state_t* state = XXH64_createState();
    XXH64_reset(state, 0);
    XXH64_update(state, file.data(), kChecksumAt);
    XXH64_update(state, file.data() + kHeader, file.size() - kHeader);
    uint64_t digest = XXH64_digest(state);
    XXH64_freeState(state);
    // Writes the lowest byte first whatever the machine's byte order: a digest of
    // 0x1122334455667788 puts 0x88 at byte 32 and 0x11 at byte 39.
    for (size_t i = 0; i < 8; ++i) {
        file[kChecksumAt + i] = static_cast<char>(digest & 0xff);
        digest >>= 8;
    }
}

// The same arguments give the same content, but each call allocates a new object, so equal pieces
// never share a pointer. The remainders vary the flags: seed 5 sets isChuanDai but not isLock,
// seed 3 does the opposite, and seed 0 sets both.
inline ZhuangBeiPtr SamplePiece(int seed, int affixes) {
    auto z = std::make_shared<ZhuangBeiData>();
    z->name = "装备" + std::to_string(seed);
    z->pingFen = 100.25F + static_cast<float>(seed);
    z->imageId = 50000 + seed;
    z->waiKuangId = 3000 + seed % 8;
    z->jianJie = "说明";
    z->type = 0;
    z->isLock = seed % 3 == 0;
    z->money = 0.1F * static_cast<float>(seed);
    z->dengJie = seed % 7;
    z->pinZhi = seed % 8;
    z->isChuanDai = seed % 5 == 0;
    z->zhuangBeiGuDingShuXing = {30001 + seed % 12, 1.5F, 0.25F, 2};
    z->zhuangBeiQiangHuaLv = static_cast<float>(seed % 20);
    // Ids run on from the seed and wrap after twelve: seed 10 with three affixes gives 30011,
    // 30012, 30001. Up to twelve affixes therefore have distinct ids.
    for (int i = 0; i < affixes; ++i) {
        z->zhuangBeiCiTiao.push_back(
            {30001 + (seed + i) % 12, 0.01F * static_cast<float>(i + 1), 0.003F, i});
    }
    z->zhuangBeiLeiXing = static_cast<float>(seed % 5);
    return z;
}

// Every field away from its default, with the values a codec gets wrong:
// negative zero, a subnormal, the float limits, sub-second ticks, text beyond
// ASCII, a codex not in id order, the grid's far corner.
inline PlayerSaveData RichRecord() {
    PlayerSaveData p;
    p.name = "测试勇者";
    p.uid = "union-42";
    p.touXiangId = 1010007;
    p.waiKuangId = 1003;
    p.createTime = kCreated;
    p.shenFenType = 2;
    p.logoutTime = DateTime::fromTicks(kCreated.ticks() + 9'999'999);
    p.meiRiTime = DateTime::fromTicks(kCreated.ticks() + 1);
    // Equal to plain zero under ==, so only the bitwise float comparison in diff notices a lost
    // sign.
    p.ban = -0.0F;
    p.playerData.tempName = "临时";
    p.playerData.level = 77;
    p.playerData.Exp = 1.0e-40F;
    p.playerData.tempLingHunDmg = std::numeric_limits<float>::max();
    p.playerData.attack = 0.1F;
    p.playerData.pDef = -5.5F;
    p.playerData.HP = std::numeric_limits<float>::lowest();
    p.playerData.criticalDamage = 2.75F;
    p.playerData.INT = 3.0F;
    p.playerZhuangBeiLanData = {SamplePiece(5, 2), SamplePiece(10, 0)};
    p.playerZhuangBeiBeiBaoLanData = {SamplePiece(1, 5), SamplePiece(2, 1)};
    CaiLiaoData stone;
    stone.name = "强化石";
    stone.type = 1;
    stone.caiLiaoId = 40008;
    stone.caiLiaoNumb = 12;
    // The second element stays at its defaults, so a list also carries an entry with nothing
    // filled in.
    p.playerCaiLiaoBeiBaoLanData = {stone, CaiLiaoData{}};
    // Insertion order matters here: diff walks both maps in iteration order, so a copy that comes
    // back sorted by id is reported as a difference.
    for (const int32_t id : {1000103, 1000101, 1000102}) {
        MonsterData entry = CodexMonsterRow(id, 1);
        entry.killCnt = 123;
        entry.shuLianDuLv = 2;
        entry.shuLianDuExp = 23;
        p.playerTuJianData.add(id, entry);
    }
    p.playerChengJiuData = std::vector<ChengJiuData>{AchievementRow(1), AchievementRow(2)};
    p.playerChengJiuData->front().isWanCheng = true;
    ShenQiData artifact;
    artifact.shenQiId = 6001;
    artifact.shenQiName = "神器";
    artifact.shenQiLv = 4;
    artifact.shenQiMaxLv = 10;
    artifact.shenQiTuPoCnt = 1;
    artifact.shenQiMeiJiShuXinJiaChengValue = 0.02F;
    artifact.shenQiShengJiNeedCaiLiao = {1, 2.5F, 1000};
    p.playerShenQiData = {artifact};
    p.playerFuBenData = {4, 2};
    auto& card = p.playerShenMiLiLiangData.KaLeiData;
    card.isNoAds = true;
    card.isMonth = true;
    card.isEnd = true;
    card.monthEndTime = DateTime::fromTicks(DateTime::kMaxTicks);
    card.yueKaNeiRong = {1, 5};
    p.playerShenMiLiLiangData.gongXianDengJiData = {1500, 0.2F, 0.9F, 8, 1.25F};
    p.yongJiuZiYuanData = {1e9F, 12345, 250, 7, 8, 9, 10, 17};
    p.linShiZiYuanData = LinShiZiYuanData{98765.5F};
    p.liXianData.fightCnt = 321;
    auto& z = p.zhuanShengData;
    // 2^40 does not fit in 32 bits, so a codec that narrows the count loses it; the shift needs
    // the int64_t operand for the same reason.
    z.reincarnationCnt = int64_t{1} << 40;
    z.lunHuiCnt = 2;
    z.zhuanShengExpRate = 0.5F;
    z.zhuanShengSTR = 11;
    z.shengYuShuaXinCiShu = 0;
    z.zhuanShengRandomINT = 4;
    p.diTuData.curMap = 10;
    p.diTuData.curArea = 50;
    p.diTuData.curNanDu = 8;
    p.diTuData.mapJiLu.set(1, 1, 1, true);
    p.diTuData.mapJiLu.set(2, 7, 3, true);
    p.diTuData.mapJiLu.set(20, 50, 8, true);
    p.meiRiRenWuData = {15, 0, 4, 1};
    p.xinShouJiaoChengData.zhuJieMianJiaoCheng = true;
    p.xinShouJiaoChengData.meiRiFuBenJieMianJiaoCheng = true;
    p.sheZhiData.yinXiaoIsOpen = false;
    TalentData talent;
    talent.jieDianIsActive = std::vector<bool>{true, false, true};
    talent.AllPoints = 9;
    talent.ShenYuPoints = 3;
    talent.talentADDData.talentAttack = 5;
    talent.talentADDData.talentINT = 0.5F;
    talent.talentADDData.talentIdList = {8001, 8004};
    p.talentData = talent;
    return p;
}

// The largest record the game reaches: a full bag, the codex of every monster,
// every achievement and artifact, every floor cleared.
inline PlayerSaveData MaximalRecord() {
    PlayerSaveData p = RichRecord();
    // Without this the two pieces from RichRecord would stay in front and the bag would hold 502
    // instead of 500.
    p.playerZhuangBeiBeiBaoLanData.clear();
    for (int i = 0; i < 500; ++i) {
        p.playerZhuangBeiBeiBaoLanData.push_back(SamplePiece(i, 5));
    }
    p.playerTuJianData.clear();
    for (int i = 0; i < 1600; ++i) {
        // Ten blocks of 160 consecutive ids, 10000 apart: i = 159 gives 1000260, i = 160 gives
        // 1010101 and i = 1599 gives 1090260. No id repeats, so the entries do not collide.
        MonsterData entry = CodexMonsterRow(1000101 + 10000 * (i / 160) + i % 160, i % 4);
        entry.killCnt = static_cast<float>(i * 37);
        p.playerTuJianData.add(entry.Id, entry);
    }
    p.playerChengJiuData = std::vector<ChengJiuData>{};
    for (int i = 0; i < 33; ++i) {
        p.playerChengJiuData->push_back(AchievementRow(i + 1));
    }
    p.playerShenQiData.clear();
    for (int i = 0; i < 20; ++i) {
        ShenQiData s;
        s.shenQiId = 6001 + i;
        s.shenQiName = "神器" + std::to_string(i);
        s.shenQiJianJie = "提升属性";
        s.shenQiLv = i;
        s.shenQiShengJiNeedCaiLiao = {1, 2, 3, 4, 5};
        p.playerShenQiData.push_back(s);
    }
    // Sets 10 × 50 × 8 = 4,000 cells. The cell at 20, 50, 8 comes from RichRecord and is left as
    // it was.
    for (int m = 1; m <= 10; ++m) {
        for (int a = 1; a <= 50; ++a) {
            for (int d = 1; d <= 8; ++d) {
                p.diTuData.mapJiLu.set(m, a, d, true);
            }
        }
    }
    return p;
}

// "" when equal, otherwise the path of the first difference.
template <class T>
std::string firstDifference(const T& a, const T& b);

namespace detail {

// The branch is picked at compile time from the type, and `at` grows by one step with each field,
// index or key, while following a pointer or optional adds nothing.
template <class T>
std::string diff(const T& a, const T& b, const std::string& at) {
    if constexpr (std::is_same_v<T, float>) {
        // Bits make 0.0 and -0.0 differ, and let a NaN equal another with the same bits, which ==
        // would not.
        return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b) ? "" : at;
    } else if constexpr (walk::IsSharedPtr<T>::value || walk::IsOptional<T>::value) {
        // Two empty values are equal and one empty value is a difference; past this check both can
        // be dereferenced.
        if (!a || !b) {
            return (!a && !b) ? "" : at + " (presence)";
        }
        return diff(*a, *b, at);
    } else if constexpr (walk::IsVector<T>::value && !std::is_same_v<T, std::vector<bool>>) {
        if (a.size() != b.size()) {
            return at + " (size)";
        }
        for (size_t i = 0; i < a.size(); ++i) {
            if (auto d = diff(a[i], b[i], at + "[" + std::to_string(i) + "]"); !d.empty()) {
                return d;
            }
        }
        return "";
    } else if constexpr (walk::IsIntMap<T>::value) {
        if (a.size() != b.size()) {
            return at + " (size)";
        }
        // The equal sizes checked above keep `ib` valid while only `ia` is tested against the end.
        auto ib = b.begin();
        for (auto ia = a.begin(); ia != a.end(); ++ia, ++ib) {
            const std::string here = at + "[" + std::to_string(ia->first) + "]";
            if (ia->first != ib->first) {
                return here + " (key order)";
            }
            if (auto d = diff(ia->second, ib->second, here); !d.empty()) {
                return d;
            }
        }
        return "";
    } else if constexpr (HasFields<T>) {
        // A fold cannot break out early, so each step first checks that `found` is still empty;
        // the first mismatch in fields() order is kept and later fields are not compared.
        std::string found;
        std::apply(
            [&](const auto&... f) {
                ((found.empty() ? (void)(found = diff(a.*(f.member), b.*(f.member),
                                                      at + "." + std::string(f.name)))
                                : void()),
                 ...);
            },
            T::fields());
        return found;
    } else {
        // Integers, text and std::vector<bool> end up here, so a differing flag list is reported
        // as a whole, without an index.
        return a == b ? "" : at;
    }
}

}  // namespace detail

template <class T>
std::string firstDifference(const T& a, const T& b) {
    // The root path is empty, so a difference inside a record starts with a dot, as in ".a[2]" for
    // index 2 of a field named a.
    return detail::diff(a, b, "");
}

// MessagePack of a map whose one field, unknown to every build, holds
// `lists` lists of 65,535 nils: every list within its cap, the whole as large
// as the count allows or beyond.
inline std::vector<char> UnknownFieldOfNils(int lists) {
    // The list count is stored in two bytes, high byte first: 300 becomes 0x01 0x2c. `lists` must
    // lie within 0–65,535, or the stored count would no longer match the lists that follow.
    std::vector<char> out = {
        static_cast<char>(0x81), static_cast<char>(0xa1),       'x',
        static_cast<char>(0xdc), static_cast<char>(lists >> 8), static_cast<char>(lists & 0xff)};
    // Each round adds 3 + 65,535 = 65,538 bytes, so 16 lists make 1,048,614 bytes with the six in
    // front.
    for (int i = 0; i < lists; ++i) {
        out.insert(out.end(),
                   {static_cast<char>(0xdc), static_cast<char>(0xff), static_cast<char>(0xff)});
        out.insert(out.end(), 65535, static_cast<char>(0xc0));
    }
    return out;
}

}  // namespace kelvora::testing
