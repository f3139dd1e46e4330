/*
 * Defines the plain value records that hang below a player's save: resources, rebirth, map
 * progress, daily counters, settings and talents. Each record with a fields() list is encoded by
 * walking that list, and nested records are reached through the parent that names them. MapJiLu
 * has no such list; the codec stores its cells as one block of bytes. The records keep defaults
 * and data only, so rules that tie two fields together are up to the code that changes them.
 */
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <tuple>
#include <vector>

#include "core/Fields.h"
#include "engine/DateTime.h"

namespace kelvora {

struct FuBenData {
    int32_t yinBiFuBenMaxNanDu = 0;
    int32_t shenQiFuBenMaxNanDu = 0;

    // The strings become the map keys in the save, so they have to stay stable, while the C++
    // members may be renamed freely. A new member needs an entry here as well or it is lost on
    // saving.
    static constexpr auto fields() {
        return std::make_tuple(field("yinBiFuBenMaxNanDu", &FuBenData::yinBiFuBenMaxNanDu),
                               field("shenQiFuBenMaxNanDu", &FuBenData::shenQiFuBenMaxNanDu));
    }
    bool operator==(const FuBenData&) const = default;
};

// What the monthly card grants each day.
struct YueKaData {
    int32_t meiRiCntExt = 0;
    int32_t guangGaoCntExt = 0;

    static constexpr auto fields() {
        return std::make_tuple(field("meiRiCntExt", &YueKaData::meiRiCntExt),
                               field("guangGaoCntExt", &YueKaData::guangGaoCntExt));
    }
    bool operator==(const YueKaData&) const = default;
};

// The flags and monthEndTime are stored side by side and nothing here derives one from the other;
// code that moves the end time has to bring the flags along.
struct KaLeiData {
    bool isNoAds = false;
    bool isMonth = false;
    bool isEnd = false;
    // "The moment the record was made": a record cannot read the clock, so the
    // new-save path sets it to the creation time. Either way a new player's
    // card counts as expired.
    DateTime monthEndTime;
    YueKaData yueKaNeiRong;

    static constexpr auto fields() {
        return std::make_tuple(
            field("isNoAds", &KaLeiData::isNoAds), field("isMonth", &KaLeiData::isMonth),
            field("isEnd", &KaLeiData::isEnd), field("monthEndTime", &KaLeiData::monthEndTime),
            field("yueKaNeiRong", &KaLeiData::yueKaNeiRong));
    }
    bool operator==(const KaLeiData&) const = default;
};

// Contribution: the player's points and the values of the rank reached; as a
// table row, `contribute` is what the rank needs.
struct GongXianDengJiData {
    float contribute = 0;
    float contributeFlnalExpRate = 0;
    float contributeIntervalRate = 1;
    float contributeOfflineTime = 6;
    float contributeOfflineShouYiRate = 1;

    static constexpr auto fields() {
        using G = GongXianDengJiData;
        // The keys must keep their exact spelling, because existing saves carry them in this form.
        return std::make_tuple(
            field("contribute", &G::contribute),
            field("contributeFlnalExpRate", &G::contributeFlnalExpRate),
            field("contributeIntervalRate", &G::contributeIntervalRate),
            field("contributeOfflineTime", &G::contributeOfflineTime),
            field("contributeOfflineShouYiRate", &G::contributeOfflineShouYiRate));
    }
    bool operator==(const GongXianDengJiData&) const = default;
};

// The first member has the same name as its type. The qualified ::kelvora:: form keeps the type
// lookup in the namespace; with the plain name, KaLeiData would change its meaning inside the
// class, which the language forbids.
struct ShenMiLiLiangData {
    ::kelvora::KaLeiData KaLeiData;
    GongXianDengJiData gongXianDengJiData;

    static constexpr auto fields() {
        return std::make_tuple(field("KaLeiData", &ShenMiLiLiangData::KaLeiData),
                               field("gongXianDengJiData", &ShenMiLiLiangData::gongXianDengJiData));
    }
    bool operator==(const ShenMiLiLiangData&) const = default;
};

// Permanent resources; rebirth keeps them.
struct YongJiuZiYuanData {
    // Amounts are floats, which hold every whole number exactly only up to 16,777,216.
    float yinBi = 0;
    float jinBi = 0;
    // Saved per player, not a constant, so a raised cap stays with the save; 200 is only the
    // starting value.
    float equiBageCap = 200;
    float shenBingDian = 0;
    float zhuangBeiChongSuShi = 0;
    float zhuangBeiJinShengShi = 0;
    float shenYunSuiPian = 0;
    // Separate from the member of the same name in MeiRiRenWuData, which starts at 1 and is a
    // daily counter.
    int32_t qianDaoCnt = 0;

    static constexpr auto fields() {
        using Y = YongJiuZiYuanData;
        return std::make_tuple(
            field("yinBi", &Y::yinBi), field("jinBi", &Y::jinBi),
            field("equiBageCap", &Y::equiBageCap), field("shenBingDian", &Y::shenBingDian),
            field("zhuangBeiChongSuShi", &Y::zhuangBeiChongSuShi),
            field("zhuangBeiJinShengShi", &Y::zhuangBeiJinShengShi),
            field("shenYunSuiPian", &Y::shenYunSuiPian), field("qianDaoCnt", &Y::qianDaoCnt));
    }
    bool operator==(const YongJiuZiYuanData&) const = default;
};

// Temporary resources; a rebirth replaces the record.
struct LinShiZiYuanData {
    // Anything added to this record is lost at a rebirth too, since the record is replaced as a
    // whole. Amounts that must survive belong in YongJiuZiYuanData.
    float tongBi = 0;

    static constexpr auto fields() {
        return std::make_tuple(field("tongBi", &LinShiZiYuanData::tongBi));
    }
    bool operator==(const LinShiZiYuanData&) const = default;
};

struct LiXianData {
    int32_t fightCnt = 0;

    static constexpr auto fields() {
        return std::make_tuple(field("fightCnt", &LiXianData::fightCnt));
    }
    bool operator==(const LiXianData&) const = default;
};

struct ZhuanShengData {
    // 64 bits wide, unlike the other counters. The encoder chooses the integer form from the
    // member's exact type, so changing the type also changes how it is written.
    int64_t reincarnationCnt = 0;
    int32_t lunHuiCnt = 0;
    float zhuanShengExpRate = 0;
    float zhuanShengSTR = 0;
    float zhuanShengAGI = 0;
    float zhuanShengCON = 0;
    float zhuanShengINT = 0;
    int32_t shengYuShuaXinCiShu = 5;
    // A second set of four values, stored next to the first; nothing in this record adds the two
    // together.
    float zhuanShengRandomSTR = 0;
    float zhuanShengRandomAGI = 0;
    float zhuanShengRandomCON = 0;
    float zhuanShengRandomINT = 0;

    static constexpr auto fields() {
        using Z = ZhuanShengData;
        return std::make_tuple(
            field("reincarnationCnt", &Z::reincarnationCnt), field("lunHuiCnt", &Z::lunHuiCnt),
            field("zhuanShengExpRate", &Z::zhuanShengExpRate),
            field("zhuanShengSTR", &Z::zhuanShengSTR), field("zhuanShengAGI", &Z::zhuanShengAGI),
            field("zhuanShengCON", &Z::zhuanShengCON), field("zhuanShengINT", &Z::zhuanShengINT),
            field("shengYuShuaXinCiShu", &Z::shengYuShuaXinCiShu),
            field("zhuanShengRandomSTR", &Z::zhuanShengRandomSTR),
            field("zhuanShengRandomAGI", &Z::zhuanShengRandomAGI),
            field("zhuanShengRandomCON", &Z::zhuanShengRandomCON),
            field("zhuanShengRandomINT", &Z::zhuanShengRandomINT));
    }
    bool operator==(const ZhuanShengData&) const = default;
};

// The cleared-floor grid, indexed [map, area, nanDu] up to [20, 50, 8].
class MapJiLu {
  public:
    // Each extent is one more than the highest index, so ids are used as indices without
    // subtracting 1. Slot 0 exists on every axis even though DiTuData starts at 1.
    static constexpr int kMaps = 21;
    static constexpr int kAreas = 51;
    static constexpr int kNanDus = 9;
    // 21 * 51 * 9 = 9639 cells of one byte each. The reader refuses a grid of any other size, so
    // changing an extent makes existing saves unreadable unless they are converted.
    static constexpr size_t kSize = size_t{kMaps} * kAreas * kNanDus;

    // Each axis is checked on its own because a wrong index can still land inside the array: [1,
    // 51, 0] would give (51 + 51) * 9 = 918, the same cell as [2, 0, 0].
    static constexpr bool inRange(int map, int area, int nanDu) {
        return map >= 0 && map < kMaps && area >= 0 && area < kAreas && nanDu >= 0 &&
               nanDu < kNanDus;
    }
    // Out-of-range indices are a bug in the caller; get() answers false for them.
    bool get(int map, int area, int nanDu) const {
        // The range test has to come first: && then skips index(), where a negative value would
        // turn into a huge size_t.
        return inRange(map, area, nanDu) && cells_[index(map, area, nanDu)] != 0;
    }
    // An out-of-range write is dropped without any sign to the caller. Cells hold only 0 or 1, so
    // two grids with the same cleared floors compare equal.
    void set(int map, int area, int nanDu, bool value) {
        if (inRange(map, area, nanDu)) {
            cells_[index(map, area, nanDu)] = value ? 1 : 0;
        }
    }
    // Lets the encoder write the grid as one block without going through get() cell by cell.
    const std::array<uint8_t, kSize>& cells() const { return cells_; }
    // Writes through this reference bypass both the range check and the 0-or-1 rule, so the writer
    // has to keep them itself, as the codec's getGrid() does.
    std::array<uint8_t, kSize>& cells() { return cells_; }
    bool operator==(const MapJiLu&) const = default;

  private:
    // nanDu runs fastest, then area, then map: [1, 1, 1] is (51 + 1) * 9 + 1 = 469, and the last
    // cell [20, 50, 8] is 1070 * 9 + 8 = 9638, which is kSize - 1. The save holds the cells in
    // this order, so another formula would move cleared floors in existing saves without any size
    // error.
    static constexpr size_t index(int map, int area, int nanDu) {
        return (static_cast<size_t>(map) * kAreas + static_cast<size_t>(area)) * kNanDus +
               static_cast<size_t>(nanDu);
    }
    // The braces zero the array, so a new grid has no floor cleared.
    std::array<uint8_t, kSize> cells_{};
};

struct DiTuData {
    // The position starts at [1, 1, 1]. These are plain integers that nothing here checks against
    // the grid's extents.
    int32_t curMap = 1;
    int32_t curArea = 1;
    int32_t curNanDu = 1;
    MapJiLu mapJiLu;

    static constexpr auto fields() {
        return std::make_tuple(
            field("curMap", &DiTuData::curMap), field("curArea", &DiTuData::curArea),
            field("curNanDu", &DiTuData::curNanDu), field("mapJiLu", &DiTuData::mapJiLu));
    }
    bool operator==(const DiTuData&) const = default;
};

// Daily counters, restored by the daily reset.
struct MeiRiRenWuData {
    // The starting values do not include the extras in YueKaData; the record itself never adds
    // them.
    int32_t guangGaoCnt = 10;
    int32_t qianDaoCnt = 1;
    int32_t yinBiFuBenAwardCnt = 3;
    int32_t shenQiFuBenAwardCnt = 3;

    static constexpr auto fields() {
        using M = MeiRiRenWuData;
        return std::make_tuple(field("guangGaoCnt", &M::guangGaoCnt),
                               field("qianDaoCnt", &M::qianDaoCnt),
                               field("yinBiFuBenAwardCnt", &M::yinBiFuBenAwardCnt),
                               field("shenQiFuBenAwardCnt", &M::shenQiFuBenAwardCnt));
    }
    bool operator==(const MeiRiRenWuData&) const = default;
};

// One flag per tutorial, true once shown.
struct XinShouJiaoChengData {
    bool zhuJieMianJiaoCheng = false;
    bool shuXingJieMianJiaoCheng = false;
    bool zhuanShengJieMianJiaoCheng = false;
    bool beiBaoJieMianJiaoCheng = false;
    bool zhuangBeiXiangQingJieMianJiaoCheng = false;
    bool caiLiaoXiangQingJieMianJiaoCheng = false;
    bool daZaoJieMianJiaoCheng = false;
    bool lunHuiJieMianJiaoCheng = false;
    bool tuJianJieMianJiaoCheng = false;
    bool tuJianXiangQingJieMianJiaoCheng = false;
    bool shenQiJieMianJiaoCheng = false;
    bool shenQiXiangQingJieMianJiaoCheng = false;
    bool zhengZhanJieMianJiaoCheng = false;
    bool meiRiFuBenJieMianJiaoCheng = false;

    // A flag left out of this list would be false again after loading, and its tutorial would
    // count as not shown.
    static constexpr auto fields() {
        using X = XinShouJiaoChengData;
        return std::make_tuple(
            field("zhuJieMianJiaoCheng", &X::zhuJieMianJiaoCheng),
            field("shuXingJieMianJiaoCheng", &X::shuXingJieMianJiaoCheng),
            field("zhuanShengJieMianJiaoCheng", &X::zhuanShengJieMianJiaoCheng),
            field("beiBaoJieMianJiaoCheng", &X::beiBaoJieMianJiaoCheng),
            field("zhuangBeiXiangQingJieMianJiaoCheng", &X::zhuangBeiXiangQingJieMianJiaoCheng),
            field("caiLiaoXiangQingJieMianJiaoCheng", &X::caiLiaoXiangQingJieMianJiaoCheng),
            field("daZaoJieMianJiaoCheng", &X::daZaoJieMianJiaoCheng),
            field("lunHuiJieMianJiaoCheng", &X::lunHuiJieMianJiaoCheng),
            field("tuJianJieMianJiaoCheng", &X::tuJianJieMianJiaoCheng),
            field("tuJianXiangQingJieMianJiaoCheng", &X::tuJianXiangQingJieMianJiaoCheng),
            field("shenQiJieMianJiaoCheng", &X::shenQiJieMianJiaoCheng),
            field("shenQiXiangQingJieMianJiaoCheng", &X::shenQiXiangQingJieMianJiaoCheng),
            field("zhengZhanJieMianJiaoCheng", &X::zhengZhanJieMianJiaoCheng),
            field("meiRiFuBenJieMianJiaoCheng", &X::meiRiFuBenJieMianJiaoCheng));
    }
    bool operator==(const XinShouJiaoChengData&) const = default;
};

struct SheZhiData {
    bool yinXiaoIsOpen = true;

    static constexpr auto fields() {
        return std::make_tuple(field("yinXiaoIsOpen", &SheZhiData::yinXiaoIsOpen));
    }
    bool operator==(const SheZhiData&) const = default;
};

// These sums are saved, unlike those in ValueRecords.h, and nothing here recomputes them from
// talentIdList. Code that changes the list has to keep the sums in step.
struct TalentADDData {
    float talentAttack = 0;
    float talentDef = 0;
    float talentPDef = 0;
    float talentMaxHP = 0;
    float talentcriticalRate = 0;
    float talentcriticalDamage = 0;
    float talentdodgeRate = 0;
    float talenthitRate = 0;
    float talentSTR = 0;
    float talentAGI = 0;
    float talentCON = 0;
    float talentINT = 0;
    std::vector<int32_t> talentIdList;

    static constexpr auto fields() {
        using T = TalentADDData;
        return std::make_tuple(
            field("talentAttack", &T::talentAttack), field("talentDef", &T::talentDef),
            field("talentPDef", &T::talentPDef), field("talentMaxHP", &T::talentMaxHP),
            field("talentcriticalRate", &T::talentcriticalRate),
            field("talentcriticalDamage", &T::talentcriticalDamage),
            field("talentdodgeRate", &T::talentdodgeRate),
            field("talenthitRate", &T::talenthitRate), field("talentSTR", &T::talentSTR),
            field("talentAGI", &T::talentAGI), field("talentCON", &T::talentCON),
            field("talentINT", &T::talentINT), field("talentIdList", &T::talentIdList));
    }
    bool operator==(const TalentADDData&) const = default;
};

struct TalentData {
    // No list and an empty list are different states: the first is stored as nil, the second as an
    // array of length 0.
    std::optional<std::vector<bool>> jieDianIsActive;
    // AllPoints and ShenYuPoints are independent numbers; the record enforces no relation between
    // them.
    int32_t AllPoints = 0;
    int32_t ShenYuPoints = 0;
    TalentADDData talentADDData;

    static constexpr auto fields() {
        return std::make_tuple(field("jieDianIsActive", &TalentData::jieDianIsActive),
                               field("AllPoints", &TalentData::AllPoints),
                               field("ShenYuPoints", &TalentData::ShenYuPoints),
                               field("talentADDData", &TalentData::talentADDData));
    }
    // An empty optional does not equal one that holds an empty list.
    bool operator==(const TalentData&) const = default;
};

}  // namespace kelvora
