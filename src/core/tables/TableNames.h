/*
 * Gives each design table's name a single compile-time constant, so code that builds a file name
 * or an error message need not repeat the literal. The value, not the identifier, has to match the
 * file on disk.
 */
#pragma once

#include <string_view>

namespace kelvora::tableName {

// Holder names; each table is the file <name>.csv in the tables folder.
inline constexpr std::string_view GuaiWuShuJu = "GuaiWuShuJu";
inline constexpr std::string_view GuaiWuGaiLv = "GuaiWuGaiLv";
inline constexpr std::string_view CengShuJiaCheng = "CengShuJiaCheng";
inline constexpr std::string_view GongXianDengJi = "GongXianDengJi";
inline constexpr std::string_view LunHuiDiaoLuoPinZhiGaiLv = "LunHuiDiaoLuoPinZhiGaiLv";
inline constexpr std::string_view ChengJiuBiao = "ChengJiuBiao";
inline constexpr std::string_view ShangPinBiao = "ShangPinBiao";
inline constexpr std::string_view ShenQiBiao = "ShenQiBiao";
inline constexpr std::string_view FuBenBiao = "FuBenBiao";
inline constexpr std::string_view CaiLiaoBiao = "CaiLiaoBiao";
inline constexpr std::string_view CaiLiaoDiaoLvBiao = "CaiLiaoDiaoLvBiao";
inline constexpr std::string_view ZhuanShengDiaoLuoDengJieGaiLv = "ZhuanShengDiaoLuoDengJieGaiLv";
// The Tables member for this one is zhuangBeiDengJiXiangGuanExcelData, so a member name cannot be
// derived from the string.
inline constexpr std::string_view ZhuangBeiDengJieXiangGuan = "ZhuangBeiDengJieXiangGuan";
inline constexpr std::string_view ZhuangBeiPinZhiXiangGuan = "ZhuangBeiPinZhiXiangGuan";
inline constexpr std::string_view FuJiaCiTiaoGaiLv = "FuJiaCiTiaoGaiLv";
// Its rows are QiangHuaCaiLiaoXiaoHaoData, a shorter name than the file's.
inline constexpr std::string_view QiangHuaZhuangBeiCaiLiaoXiaoHaoBiao =
    "QiangHuaZhuangBeiCaiLiaoXiaoHaoBiao";

}  // namespace kelvora::tableName
