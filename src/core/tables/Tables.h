#pragma once

#include <vector>

#include "core/records/Collections.h"
#include "core/records/Items.h"
#include "core/records/Resources.h"
#include "core/tables/Rows.h"

namespace kelvora {

// The sixteen design tables, each one ordered row list, read-only once
// loaded. The scene provides one shared instance.
struct Tables {
    std::vector<MonsterData> monsterExcelData;                  // GuaiWuShuJu
    std::vector<GuaiWuGaiLvData> guaiWuGaiLvExcelData;          // GuaiWuGaiLv
    std::vector<CengShuJiaChengData> cengShuJiaChengExcelData;  // CengShuJiaCheng
    std::vector<GongXianDengJiData> gongXianDengJiExcelData;    // GongXianDengJi
    std::vector<LunHuiDiaoLuoPinZhiGaiLvData>
        lunHuiDiaoLuoPinZhiGaiLvExcelData;                  // LunHuiDiaoLuoPinZhiGaiLv
    std::vector<ChengJiuData> chengJiuExcelData;            // ChengJiuBiao
    std::vector<ShangPinData> shangPinExcelData;            // ShangPinBiao
    std::vector<ShenQiData> shenQiExcelData;                // ShenQiBiao
    std::vector<FuBenBiaoData> fuBenExcelData;              // FuBenBiao
    std::vector<CaiLiaoData> caiLiaoExcelData;              // CaiLiaoBiao
    std::vector<CaiLiaoDiaoLvData> caiLiaoDiaoLvExcelData;  // CaiLiaoDiaoLvBiao
    std::vector<ZhuanShengDiaoLuoDengJieGaiLvData>
        zhuanShengDiaoLuoDengJieGaiLvExcelData;  // ZhuanShengDiaoLuoDengJieGaiLv
    std::vector<ZhuangBeiDengJieXiangGuanData>
        zhuangBeiDengJiXiangGuanExcelData;  // ZhuangBeiDengJieXiangGuan
    std::vector<ZhuangBeiPinZhiXiangGuanData>
        zhuangBeiPinZhiXiangGuanExcelData;                        // ZhuangBeiPinZhiXiangGuan
    std::vector<FuJiaCiTiaoGaiLvData> fuJiaCiTiaoGaiLvExcelData;  // FuJiaCiTiaoGaiLv
    std::vector<QiangHuaCaiLiaoXiaoHaoData>
        qiangHuaCaiLiaoXiaoHaoExcelData;  // QiangHuaZhuangBeiCaiLiaoXiaoHaoBiao
};

}  // namespace kelvora
