#pragma once

#include <array>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "core/Fields.h"

#include "engine/Controller.h"

namespace kelvora {

// What one day of the 30-day sign-in cycle pays.
struct QianDaoJiangLi {
    float jinBi = 0;
    float yinBi = 0;
    float contribute = 0;
    float shenBingDian = 0;
};

// Day 1 … 30 of the cycle.
const QianDaoJiangLi& QianDaoJiangLiOfDay(int32_t day);
// A cell's preview of a day's reward, one amount a line ("金币100\n银币5000").
std::string SignRewardPreview(const QianDaoJiangLi& reward);

struct SignDayLabel {
    std::string text;
    bool green = false;  // the "√" mark of a signed day
    static constexpr auto fields() {
        return std::make_tuple(field("text", &SignDayLabel::text),
                               field("green", &SignDayLabel::green));
    }
};

struct SignView {
    std::array<SignDayLabel, 30> dayText;
    bool xiangXiVisible = false;
    std::string xiangXiText;
    static constexpr auto fields() {
        return std::make_tuple(field("dayText", &SignView::dayText),
                               field("xiangXiVisible", &SignView::xiangXiVisible),
                               field("xiangXiText", &SignView::xiangXiText));
    }
};

// The daily sign-in: one reward a day along a fixed 30-day cycle; the cycle
// position comes from the count of all sign-ins ever made.
class Sign : public Controller {
  public:
    explicit Sign(Scene& scene);

    void initSign();
    void OnSignClick();
    void RefreshView();
    // Pays cycle day ((curSign - 1) mod 30) + 1 and asks for a save.
    void UserGift(int32_t curSign);
    void CloseXiangXi();

    const SignView& view() const { return view_; }
    int32_t signNum() const { return _signNum; }
    nlohmann::json PanelJson() const;

  private:
    SignView view_;
    int32_t _signNum = 0;
};

}  // namespace kelvora
