#pragma once

#include <array>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace kelvora {

// Panel texts of the items subsystem as plain records; the app draws them,
// the console prints their JSON.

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
    nlohmann::json toJson() const;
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
    nlohmann::json toJson() const;
};

// One material cell of the bag list.
struct CaiLiaoShuJuView {
    int index = -1;
    std::string icon;
    std::string frame;
    std::string count;
    nlohmann::json toJson() const;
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
    nlohmann::json toJson() const;
};

struct CaiLiaoSlotView {
    bool shown = false;
    std::string count;
    nlohmann::json toJson() const;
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
    bool chongSuShown = false;
    std::string chongSuStock;
    bool jinShengShown = false;
    std::string jinShengStock;
    nlohmann::json toJson() const;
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
    nlohmann::json toJson() const;
};

// The bag panel: the page shown, its fill count, the five worn slots (by
// slot), the bonus summary and the rows of the page's list.
struct BeiBaoView {
    std::string page;  // "ZhuangBei" or "CaiLiao"
    std::string bagSize;
    std::array<ZhuangBeiShuJuView, 5> zhuangBeiLan;
    ZhuangBeiJiaChengView jiaCheng;
    nlohmann::json toJson() const;
};

}  // namespace kelvora
