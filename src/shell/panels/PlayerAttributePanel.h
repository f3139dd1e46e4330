/*
 * Keeps the finished display strings of two pages in one plain struct, with flags for the page in
 * front, and declares the controller that fills it. A refresh call writes the texts, and readers
 * get them through panel() or, by key, through the tuple from fields(). The strings are a
 * snapshot: a change in the hero's record shows after the next refresh, not before.
 */
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "core/Fields.h"

#include "engine/Controller.h"

namespace kelvora {

// Texts of the attribute and talent pages as of their last refresh. Each
// combat attribute reads the dungeon value first, the main-line value after
// it in brackets.
struct PlayerAttributePanelView {
    std::string page;  // "shuXing" or "tianFu"; empty until first shown
    // After a refresh one of the two flags is true: the attribute page gives shuXingGo true and
    // tianFuGo false, the talent page the reverse. Both start false, matching the empty page name.
    bool shuXingGo = false;
    bool tianFuGo = false;
    std::string levelText;
    // Label, dungeon value, then main-line value: "攻击力:20(70)" is a hero with 20 attack in the
    // dungeon and 70 on the main line.
    std::string maxHPText;
    std::string attackText;
    // Labelled 魔法防御 (magic defence), while DefText below is 物理防御 (physical defence), so the p must
    // not be read as physical.
    std::string pDefText;
    std::string DefText;
    // Seconds per hit under a label that says speed, as in "攻击速度:1(1)s/次": a smaller number means
    // a faster hero.
    std::string attackIntervalText;
    std::string criticalRateText;
    std::string criticalDamageText;
    std::string hitRateText;
    std::string dodgeRateText;
    // Shown as a whole number with halves rounded to even: 2.5 points read 2, and 3.5 points read
    // 4.
    std::string STRText;
    std::string AGIText;
    std::string CONText;
    std::string INTText;
    std::string yiJieExpZengFuText;
    std::string yiJieSTRZengFuText;
    std::string yiJieAGIZengFuText;
    std::string yiJieCONZengFuText;
    std::string yiJieINTZengFuText;
    std::string erJieExpZengFuText;
    std::string erJieSTRZengFuText;
    std::string erJieAGIZengFuText;
    std::string erJieCONZengFuText;
    std::string erJieINTZengFuText;
    std::string zuiZhongExpRateText;
    // Reads "总天赋点:0" when the record has no talent data at all.
    std::string allTianFuPointsText;
    std::string shenYuTianFuPointsText;
    // What the two counts mean, for a page that otherwise shows two numbers.
    std::string tianFuHintText;
    // Ties a key to its member. A member added to the struct needs an entry here too before code
    // that walks the tuple can see it, and readers of the panel look values up by these exact key
    // strings.
    static constexpr auto fields() {
        return std::make_tuple(
            field("page", &PlayerAttributePanelView::page),
            field("shuXingGo", &PlayerAttributePanelView::shuXingGo),
            field("tianFuGo", &PlayerAttributePanelView::tianFuGo),
            field("levelText", &PlayerAttributePanelView::levelText),
            field("maxHPText", &PlayerAttributePanelView::maxHPText),
            field("attackText", &PlayerAttributePanelView::attackText),
            field("pDefText", &PlayerAttributePanelView::pDefText),
            field("DefText", &PlayerAttributePanelView::DefText),
            field("attackIntervalText", &PlayerAttributePanelView::attackIntervalText),
            field("criticalRateText", &PlayerAttributePanelView::criticalRateText),
            field("criticalDamageText", &PlayerAttributePanelView::criticalDamageText),
            field("hitRateText", &PlayerAttributePanelView::hitRateText),
            field("dodgeRateText", &PlayerAttributePanelView::dodgeRateText),
            field("STRText", &PlayerAttributePanelView::STRText),
            field("AGIText", &PlayerAttributePanelView::AGIText),
            field("CONText", &PlayerAttributePanelView::CONText),
            field("INTText", &PlayerAttributePanelView::INTText),
            field("yiJieExpZengFuText", &PlayerAttributePanelView::yiJieExpZengFuText),
            field("yiJieSTRZengFuText", &PlayerAttributePanelView::yiJieSTRZengFuText),
            field("yiJieAGIZengFuText", &PlayerAttributePanelView::yiJieAGIZengFuText),
            field("yiJieCONZengFuText", &PlayerAttributePanelView::yiJieCONZengFuText),
            field("yiJieINTZengFuText", &PlayerAttributePanelView::yiJieINTZengFuText),
            field("erJieExpZengFuText", &PlayerAttributePanelView::erJieExpZengFuText),
            field("erJieSTRZengFuText", &PlayerAttributePanelView::erJieSTRZengFuText),
            field("erJieAGIZengFuText", &PlayerAttributePanelView::erJieAGIZengFuText),
            field("erJieCONZengFuText", &PlayerAttributePanelView::erJieCONZengFuText),
            field("erJieINTZengFuText", &PlayerAttributePanelView::erJieINTZengFuText),
            field("zuiZhongExpRateText", &PlayerAttributePanelView::zuiZhongExpRateText),
            field("allTianFuPointsText", &PlayerAttributePanelView::allTianFuPointsText),
            field("shenYuTianFuPointsText", &PlayerAttributePanelView::shenYuTianFuPointsText),
            field("tianFuHintText", &PlayerAttributePanelView::tianFuHintText));
    }
};

// The attribute panel of the hero: two pages switched by two buttons.
class PlayerAttributePanel : public Controller {
  public:
    explicit PlayerAttributePanel(Scene& scene);

    // The panel becomes active: its tutorial the first time, then the
    // attribute page.
    void OnEnable();
    // The main-line column follows the fight's own hero record, so a raised attack in the save
    // shows there after that record has been rebuilt and this has run again.
    void RefreshAttributePanel();
    void RefreshTianFuPanel();

    // A reference to the live view, not a copy: a caller that holds it across a refresh sees the
    // texts change.
    const PlayerAttributePanelView& panel() const { return view_; }

  private:
    PlayerAttributePanelView view_;
};

}  // namespace kelvora
