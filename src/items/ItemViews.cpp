/*
 * Converts the panel records to JSON objects whose keys repeat the field names. Each call builds a
 * new object from the current fields and changes nothing, and the larger views call toJson on the
 * records they contain. A field added to a record shows up in the output only once it is listed
 * here too.
 */
#include "items/ItemViews.h"

namespace kelvora {

// An empty cell still writes every key, so readers should look at empty before using the texts.
nlohmann::json ZhuangBeiShuJuView::toJson() const {
    return {{"index", index},     {"empty", empty},        {"icon", icon},
            {"frame", frame},     {"qiangHua", qiangHua},  {"qiangHuaShown", qiangHuaShown},
            {"dengJie", dengJie}, {"pingFenUp", pingFenUp}};
}

// Equi::CloseXiangQing only clears open, so a closed view still carries the texts of the last
// piece.
nlohmann::json ZhuangBeiXiangQingView::toJson() const {
    return {{"open", open},
            {"icon", icon},
            {"frame", frame},
            {"qiangHua", qiangHua},
            {"qiangHuaShown", qiangHuaShown},
            {"name", name},
            {"dengJie", dengJie},
            {"pinZhi", pinZhi},
            {"pingFen", pingFen},
            {"jianJie", jianJie},
            {"guDingShuXing", guDingShuXing},
            {"ciTiao", ciTiao},
            {"mainButton", mainButton},
            {"mainButtonAction", mainButtonAction},
            {"sellShown", sellShown}};
}

// The count is ready-made text and becomes a JSON string, not a number.
nlohmann::json CaiLiaoShuJuView::toJson() const {
    return {{"index", index}, {"icon", icon}, {"frame", frame}, {"count", count}};
}

nlohmann::json CaiLiaoXiangQingView::toJson() const {
    return {{"open", open},     {"icon", icon},   {"frame", frame}, {"name", name},
            {"pinZhi", pinZhi}, {"count", count}, {"money", money}, {"jianJie", jianJie}};
}

nlohmann::json CaiLiaoSlotView::toJson() const {
    return {{"shown", shown}, {"count", count}};
}

nlohmann::json DaZaoView::toJson() const {
    // Starts as an explicit array, because a default json value is null. One entry per slot is
    // written, hidden ones included, so a slot keeps its position.
    nlohmann::json slots = nlohmann::json::array();
    for (const auto& slot : caiLiaoSlots) {
        slots.push_back(slot.toJson());
    }
    return {{"open", open},
            {"hasPiece", hasPiece},
            {"icon", icon},
            {"frame", frame},
            {"qiangHua", qiangHua},
            {"qiangHuaShown", qiangHuaShown},
            {"name", name},
            {"dengJie", dengJie},
            {"pinZhi", pinZhi},
            {"pingFen", pingFen},
            {"guDingShuXing", guDingShuXing},
            {"ciTiao", ciTiao},
            {"caiLiaoSlots", slots},
            {"okButton", okButton},
            {"chongSuShown", chongSuShown},
            {"chongSuStock", chongSuStock},
            {"jinShengShown", jinShengShown},
            {"jinShengStock", jinShengStock}};
}

// All bonuses are formatted texts. Keys are case sensitive, and pDef and Def are separate entries.
nlohmann::json ZhuangBeiJiaChengView::toJson() const {
    return {{"maxHP", maxHP},
            {"attack", attack},
            {"pDef", pDef},
            {"Def", Def},
            {"criticalRate", criticalRate},
            {"criticalDamage", criticalDamage},
            {"hitRate", hitRate},
            {"dodgeRate", dodgeRate},
            {"STR", STR},
            {"AGI", AGI},
            {"CON", CON},
            {"INT", INT}};
}

// Worn cells are written in array order, empty ones too, so the position in zhuangBeiLan stays
// tied to the slot. The bonus summary is nested as its own object.
nlohmann::json BeiBaoView::toJson() const {
    nlohmann::json lan = nlohmann::json::array();
    for (const auto& cell : zhuangBeiLan) {
        lan.push_back(cell.toJson());
    }
    return {{"page", page},
            {"bagSize", bagSize},
            {"zhuangBeiLan", lan},
            {"jiaCheng", jiaCheng.toJson()}};
}

}  // namespace kelvora
