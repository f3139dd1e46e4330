/*
 * Reads the player's stocks into one fixed array and books the difference between two readings to
 * a named channel. Each change goes to two tallies: one for the current row, which takeRow
 * empties, and one per channel, which lasts for the whole run. The array's order is that of
 * kStockNames, so an index means the same stock everywhere here.
 */
#include "lab/Ledger.h"

#include <cmath>

namespace kelvora::lab {
namespace {

constexpr size_t kSamsara = 7;   // samsara1: material 40001
constexpr size_t kEnhance = 14;  // enhance1: material 40008

// Whole thousandths: reports compare byte for byte.
double Rounded(double v) {
    return std::round(v * 1000) / 1000;
}

}  // namespace

Stocks ReadStocks(const PlayerSaveData& record) {
    Stocks s{};
    const YongJiuZiYuanData& y = record.yongJiuZiYuanData;
    // Copper counts as 0 while the record has no temporary resources.
    s[0] = record.linShiZiYuanData ? record.linShiZiYuanData->tongBi : 0;
    s[1] = y.yinBi;
    s[2] = y.jinBi;
    s[3] = y.shenBingDian;
    s[4] = y.shenYunSuiPian;
    s[5] = y.zhuangBeiChongSuShi;
    s[6] = y.zhuangBeiJinShengShi;
    // Stacks of one material add up, and ids outside both ranges are ignored. Material 40003 lands
    // at 7 + 2 = 9, which is samsara3.
    for (const CaiLiaoData& stack : record.playerCaiLiaoBeiBaoLanData) {
        const int32_t id = stack.caiLiaoId;
        if (id >= 40001 && id <= 40007) {
            s[kSamsara + static_cast<size_t>(id - 40001)] += stack.caiLiaoNumb;
        } else if (id >= 40008 && id <= 40012) {
            s[kEnhance + static_cast<size_t>(id - 40008)] += stack.caiLiaoNumb;
        }
    }
    s[19] = record.playerShenMiLiLiangData.gongXianDengJiData.contribute;
    return s;
}

void Ledger::book(const PlayerSaveData& record, const std::string& channel) {
    const Stocks now = ReadStocks(record);
    Flow* flow = nullptr;
    for (size_t i = 0; i < now.size(); ++i) {
        const double change = now[i] - stock_[i];
        if (change == 0) {
            continue;
        }
        // Looked up at the first change, so a booking that changed nothing creates no channel.
        // Gold going from 100 to 70 adds 30 to the sinks.
        if (flow == nullptr) {
            flow = &channels_[channel];
        }
        (change > 0 ? row_.in : row_.out)[i] += std::abs(change);
        (change > 0 ? flow->in : flow->out)[i] += std::abs(change);
    }
    stock_ = now;
}

// Gives rise, fall and stock for each name. The stock is that of the last booking, so book first.
nlohmann::json Ledger::takeRow() {
    nlohmann::json row = nlohmann::json::object();
    for (size_t i = 0; i < stock_.size(); ++i) {
        row[kStockNames[i]] = {Rounded(row_.in[i]), Rounded(row_.out[i]), Rounded(stock_[i])};
    }
    row_ = {};
    return row;
}

// A stock that did not move still appears, with empty sources and sinks.
nlohmann::json Ledger::channels() const {
    nlohmann::json out = nlohmann::json::object();
    for (size_t i = 0; i < stock_.size(); ++i) {
        nlohmann::json sources = nlohmann::json::object();
        nlohmann::json sinks = nlohmann::json::object();
        for (const auto& [channel, flow] : channels_) {
            if (flow.in[i] != 0) {
                sources[channel] = Rounded(flow.in[i]);
            }
            if (flow.out[i] != 0) {
                sinks[channel] = Rounded(flow.out[i]);
            }
        }
        out[kStockNames[i]] = {{"sources", std::move(sources)}, {"sinks", std::move(sinks)}};
    }
    return out;
}

}  // namespace kelvora::lab
