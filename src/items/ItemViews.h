#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/Fields.h"

namespace kelvora {

// Panel texts of the items subsystem as plain records; the app draws them,
// the console prints their JSON (through their field lists).

// One equipment cell of the bag list or of a worn slot.
struct ZhuangBeiShuJuView {
    int index = -1;
    bool empty = true;  // a worn slot with no piece shows its slot picture
    std::string icon;
    std::string frame;
    std::string qiangHua;
    bool qiangHuaShown = false;
    std::string dengJie;
    bool pingFenUp = false;
    static constexpr auto fields() {
        return std::make_tuple(
            field("index", &ZhuangBeiShuJuView::index), field("empty", &ZhuangBeiShuJuView::empty),
            field("icon", &ZhuangBeiShuJuView::icon), field("frame", &ZhuangBeiShuJuView::frame),
            field("qiangHua", &ZhuangBeiShuJuView::qiangHua),
            field("qiangHuaShown", &ZhuangBeiShuJuView::qiangHuaShown),
            field("dengJie", &ZhuangBeiShuJuView::dengJie),
            field("pingFenUp", &ZhuangBeiShuJuView::pingFenUp));
    }
};

// The equipment detail view.
struct ZhuangBeiXiangQingView {
    bool open = false;
    std::string icon;
    std::string frame;
    std::string qiangHua;
    bool qiangHuaShown = false;
    std::string name;
    std::string dengJie;
    std::string pinZhi;
    std::string pingFen;
    std::string jianJie;
    std::string guDingShuXing;
    std::string ciTiao;
    std::string mainButton;        // "穿上", "替换" or "卸下"
    std::string mainButtonAction;  // the action the main button presses
    bool sellShown = false;
    static constexpr auto fields() {
        return std::make_tuple(field("open", &ZhuangBeiXiangQingView::open),
                               field("icon", &ZhuangBeiXiangQingView::icon),
                               field("frame", &ZhuangBeiXiangQingView::frame),
                               field("qiangHua", &ZhuangBeiXiangQingView::qiangHua),
                               field("qiangHuaShown", &ZhuangBeiXiangQingView::qiangHuaShown),
                               field("name", &ZhuangBeiXiangQingView::name),
                               field("dengJie", &ZhuangBeiXiangQingView::dengJie),
                               field("pinZhi", &ZhuangBeiXiangQingView::pinZhi),
                               field("pingFen", &ZhuangBeiXiangQingView::pingFen),
                               field("jianJie", &ZhuangBeiXiangQingView::jianJie),
                               field("guDingShuXing", &ZhuangBeiXiangQingView::guDingShuXing),
                               field("ciTiao", &ZhuangBeiXiangQingView::ciTiao),
                               field("mainButton", &ZhuangBeiXiangQingView::mainButton),
                               field("mainButtonAction", &ZhuangBeiXiangQingView::mainButtonAction),
                               field("sellShown", &ZhuangBeiXiangQingView::sellShown));
    }
};

// One material cell of the bag list.
struct CaiLiaoShuJuView {
    int index = -1;
    std::string icon;
    std::string frame;
    std::string count;
    static constexpr auto fields() {
        return std::make_tuple(
            field("index", &CaiLiaoShuJuView::index), field("icon", &CaiLiaoShuJuView::icon),
            field("frame", &CaiLiaoShuJuView::frame), field("count", &CaiLiaoShuJuView::count));
    }
};

// The material detail view; its sell button does nothing.
struct CaiLiaoXiangQingView {
    bool open = false;
    std::string icon;
    std::string frame;
    std::string name;
    std::string pinZhi;
    std::string count;
    std::string money;
    std::string jianJie;
    static constexpr auto fields() {
        return std::make_tuple(field("open", &CaiLiaoXiangQingView::open),
                               field("icon", &CaiLiaoXiangQingView::icon),
                               field("frame", &CaiLiaoXiangQingView::frame),
                               field("name", &CaiLiaoXiangQingView::name),
                               field("pinZhi", &CaiLiaoXiangQingView::pinZhi),
                               field("count", &CaiLiaoXiangQingView::count),
                               field("money", &CaiLiaoXiangQingView::money),
                               field("jianJie", &CaiLiaoXiangQingView::jianJie));
    }
};

struct CaiLiaoSlotView {
    bool shown = false;
    std::string count;
    // Fewer held than the step needs: the count shows in red.
    bool lack = false;
    static constexpr auto fields() {
        return std::make_tuple(field("shown", &CaiLiaoSlotView::shown),
                               field("count", &CaiLiaoSlotView::count),
                               field("lack", &CaiLiaoSlotView::lack));
    }
};

// The forge panel with its confirmations.
struct DaZaoView {
    bool open = false;
    bool hasPiece = false;
    std::string icon;
    std::string frame;
    std::string qiangHua;
    bool qiangHuaShown = false;
    std::string name;
    std::string dengJie;
    std::string pinZhi;
    std::string pingFen;
    std::string guDingShuXing;
    std::vector<std::string> ciTiao;  // one label per affix position
    std::array<CaiLiaoSlotView, 5> caiLiaoSlots;
    std::string okButton;
    // Every stone the next step needs is held (and the cap is not reached).
    bool okAffordable = false;
    bool chongSuShown = false;
    std::string chongSuStock;
    bool jinShengShown = false;
    std::string jinShengStock;
    static constexpr auto fields() {
        return std::make_tuple(
            field("open", &DaZaoView::open), field("hasPiece", &DaZaoView::hasPiece),
            field("icon", &DaZaoView::icon), field("frame", &DaZaoView::frame),
            field("qiangHua", &DaZaoView::qiangHua),
            field("qiangHuaShown", &DaZaoView::qiangHuaShown), field("name", &DaZaoView::name),
            field("dengJie", &DaZaoView::dengJie), field("pinZhi", &DaZaoView::pinZhi),
            field("pingFen", &DaZaoView::pingFen),
            field("guDingShuXing", &DaZaoView::guDingShuXing), field("ciTiao", &DaZaoView::ciTiao),
            field("caiLiaoSlots", &DaZaoView::caiLiaoSlots),
            field("okButton", &DaZaoView::okButton),
            field("okAffordable", &DaZaoView::okAffordable),
            field("chongSuShown", &DaZaoView::chongSuShown),
            field("chongSuStock", &DaZaoView::chongSuStock),
            field("jinShengShown", &DaZaoView::jinShengShown),
            field("jinShengStock", &DaZaoView::jinShengStock));
    }
};

// The worn-equipment bonus summary of the bag.
struct ZhuangBeiJiaChengView {
    std::string maxHP;
    std::string attack;
    std::string pDef;
    std::string Def;
    std::string criticalRate;
    std::string criticalDamage;
    std::string hitRate;
    std::string dodgeRate;
    std::string STR;
    std::string AGI;
    std::string CON;
    std::string INT;
    static constexpr auto fields() {
        return std::make_tuple(
            field("maxHP", &ZhuangBeiJiaChengView::maxHP),
            field("attack", &ZhuangBeiJiaChengView::attack),
            field("pDef", &ZhuangBeiJiaChengView::pDef), field("Def", &ZhuangBeiJiaChengView::Def),
            field("criticalRate", &ZhuangBeiJiaChengView::criticalRate),
            field("criticalDamage", &ZhuangBeiJiaChengView::criticalDamage),
            field("hitRate", &ZhuangBeiJiaChengView::hitRate),
            field("dodgeRate", &ZhuangBeiJiaChengView::dodgeRate),
            field("STR", &ZhuangBeiJiaChengView::STR), field("AGI", &ZhuangBeiJiaChengView::AGI),
            field("CON", &ZhuangBeiJiaChengView::CON), field("INT", &ZhuangBeiJiaChengView::INT));
    }
};

// The bag panel: the page shown, its fill count, the five worn slots (by
// slot), the bonus summary and the rows of the page's list.
struct BeiBaoView {
    std::string page;  // "ZhuangBei" or "CaiLiao"
    std::string bagSize;
    std::array<ZhuangBeiShuJuView, 5> zhuangBeiLan;
    ZhuangBeiJiaChengView jiaCheng;
    static constexpr auto fields() {
        return std::make_tuple(field("page", &BeiBaoView::page),
                               field("bagSize", &BeiBaoView::bagSize),
                               field("zhuangBeiLan", &BeiBaoView::zhuangBeiLan),
                               field("jiaCheng", &BeiBaoView::jiaCheng));
    }
};

}  // namespace kelvora
