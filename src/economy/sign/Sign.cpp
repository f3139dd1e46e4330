/*
 * Keeps the daily sign-in: it finds the position in the 30-day cycle, pays the day's reward and
 * builds the panel's JSON. A click checks the daily allowance, moves the local position and both
 * saved counters, then has the reward paid and the labels redrawn. The position is a working copy
 * of the lifetime count, so initSign must run before the first click. Payout and preview read the
 * same table, so they agree.
 */
#include "economy/sign/Sign.h"

#include <fmt/format.h>

#include "core/json/ViewJson.h"
#include "core/text/Texts.h"
#include "economy/EconomyContext.h"
#include "engine/Scene.h"

namespace kelvora {
namespace {

// Each row gives jinBi, yinBi, contribute, shenBingDian in the struct's field order. Keep all 30
// rows: a missing one would be filled with zeros and pay nothing.
constexpr std::array<QianDaoJiangLi, 30> kJiangLi{{
    {300, 0, 5, 0},       {0, 6000, 7, 0},         {0, 8000, 10, 0},  {500, 0, 10, 0},
    {0, 10000, 10, 0},    {0, 10000, 10, 0},       {600, 0, 30, 0},   {300, 0, 5, 0},
    {0, 6000, 7, 0},      {0, 8000, 10, 0},        {500, 0, 10, 0},   {0, 10000, 10, 0},
    {0, 10000, 10, 0},    {600, 10000, 30, 0},     {300, 0, 5, 0},    {0, 6000, 7, 0},
    {0, 8000, 10, 0},     {500, 0, 10, 0},         {0, 10000, 10, 0}, {0, 10000, 10, 0},
    {1200, 20000, 30, 0}, {300, 0, 5, 0},          {0, 6000, 7, 0},   {0, 8000, 10, 0},
    {500, 0, 10, 0},      {0, 10000, 10, 0},       {0, 10000, 10, 0}, {0, 6000, 7, 0},
    {0, 10000, 10, 0},    {1200, 20000, 30, 2000},
}};

// ((curSign - 1) mod 30) + 1 with a mathematical modulo, so no count can
// index outside the table.
int32_t CycleDay(int32_t curSign) {
    // C++ remainders keep the sign, so 0 gives -1, is lifted to 29 and returns day 30, while 31
    // returns day 1. Widening first keeps the subtraction from overflowing at the smallest
    // int32_t.
    const int64_t m = (int64_t{curSign} - 1) % 30;
    return static_cast<int32_t>(m < 0 ? m + 30 : m) + 1;
}

}  // namespace

const QianDaoJiangLi& QianDaoJiangLiOfDay(int32_t day) {
    return kJiangLi[static_cast<size_t>(CycleDay(day) - 1)];
}

// The callbacks hold a raw this, so the controller must live as long as they can be called.
Sign::Sign(Scene& scene) : Controller(scene) {
    scene.actions().add("Sign.initSign", [this](const ActionArgs&) { initSign(); });
    scene.actions().add("Sign.OnSignClick", [this](const ActionArgs&) { OnSignClick(); });
    scene.actions().add("Sign.CloseXiangXi", [this](const ActionArgs&) { CloseXiangXi(); });
    scene.actions().addPanel("Sign", [this] { return PanelJson(); });
}

void Sign::initSign() {
    const int32_t total = GamePlayer(scene()).yongJiuZiYuanData.qianDaoCnt;
    // A lifetime count of 37 gives 7, so the next click pays day 8; a count of 30 gives 0, and the
    // next click pays day 1.
    const int32_t m = total % 30;
    _signNum = m < 0 ? m + 30 : m;
    RefreshView();
}

void Sign::RefreshView() {
    // OnSignClick adds one without wrapping, so the second bound keeps the index inside the 30
    // labels.
    for (int32_t i = 0; i < _signNum && i < static_cast<int32_t>(view_.dayText.size()); ++i) {
        view_.dayText[static_cast<size_t>(i)] = {"√", true};
    }
}

void Sign::OnSignClick() {
    PlayerSaveData& player = GamePlayer(scene());
    if (player.meiRiRenWuData.qianDaoCnt <= 0) {
        GameTip(scene(), "今日已经签到过了");
        return;
    }
    _signNum += 1;
    // Both counters change before UserGift, which ends by requesting the save.
    player.yongJiuZiYuanData.qianDaoCnt += 1;
    player.meiRiRenWuData.qianDaoCnt -= 1;
    UserGift(_signNum);
    view_.xiangXiVisible = true;
    GameTip(scene(), fmt::format("第{}天签到成功", _signNum));
    RefreshView();
}

void Sign::UserGift(int32_t curSign) {
    PlayerSaveData& player = GamePlayer(scene());
    const QianDaoJiangLi& j = QianDaoJiangLiOfDay(curSign);
    YongJiuZiYuanData& y = player.yongJiuZiYuanData;
    y.jinBi += j.jinBi;
    y.yinBi += j.yinBi;
    player.playerShenMiLiLiangData.gongXianDengJiData.contribute += j.contribute;
    y.shenBingDian += j.shenBingDian;
    const auto line = [this](const char* format, float amount) {
        if (amount != 0) {
            view_.xiangXiText += fmt::format(fmt::runtime(format), FloatText(amount));
        }
    };
    line("金币+{}\n", j.jinBi);
    line("银币+{}\n", j.yinBi);
    line("贡献点+{}\n", j.contribute);
    line("神兵点+{}\n", j.shenBingDian);
    RequestSave(scene());
}

void Sign::CloseXiangXi() {
    view_.xiangXiVisible = false;
}

// Zero amounts are left out and no newline trails: day 1 gives two lines, gold and contribution.
std::string SignRewardPreview(const QianDaoJiangLi& reward) {
    std::string text;
    const auto part = [&text](const char* name, float amount) {
        if (amount != 0) {
            text += (text.empty() ? "" : "\n") + std::string(name) + FloatText(amount);
        }
    };
    part("金币", reward.jinBi);
    part("银币", reward.yinBi);
    part("贡献", reward.contribute);
    part("神兵点", reward.shenBingDian);
    return text;
}

nlohmann::json Sign::PanelJson() const {
    nlohmann::json j = viewToJson(view_);
    nlohmann::json& days = j["dayText"];
    for (size_t i = 0; i < days.size(); ++i) {
        const auto day = static_cast<int32_t>(i) + 1;
        days[i]["preview"] = SignRewardPreview(QianDaoJiangLiOfDay(day));
        days[i]["big"] = day == 7 || day == 30;
    }
    j["signNum"] = _signNum;
    // A sign-in done today looks done: the button says so and rests.
    const bool signedToday = GamePlayer(scene()).meiRiRenWuData.qianDaoCnt <= 0;
    // Uses the same test as the refusal in OnSignClick; change both together.
    j["signedToday"] = signedToday;
    j["signButtonText"] = signedToday ? "今日已签到" : "签到";
    return j;
}

}  // namespace kelvora
