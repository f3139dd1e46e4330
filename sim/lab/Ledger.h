#pragma once

#include <array>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "core/records/PlayerSaveData.h"

namespace kelvora::lab {

// Every currency and stock the designer follows, by the name the reports use.
inline constexpr std::array<const char*, 20> kStockNames = {
    "copper",   "silver",   "gold",     "divine",   "shards",   "reforgeStone", "promotionStone",
    "samsara1", "samsara2", "samsara3", "samsara4", "samsara5", "samsara6",     "samsara7",
    "enhance1", "enhance2", "enhance3", "enhance4", "enhance5", "contribution"};
using Stocks = std::array<double, kStockNames.size()>;

Stocks ReadStocks(const PlayerSaveData& record);

// What flowed into and out of each stock: each change between two readings is
// booked to what happened in between (an action, play, time away), a rise as
// a source and a fall as a sink, so sources − sinks is the change of stock.
class Ledger {
  public:
    struct Flow {
        Stocks in{};
        Stocks out{};
    };

    void start(const PlayerSaveData& record) { stock_ = ReadStocks(record); }
    void book(const PlayerSaveData& record, const std::string& channel);
    // The flows since the last call, and the stock now.
    nlohmann::json takeRow();
    // Every channel's flows over the whole run, by stock.
    nlohmann::json channels() const;

  private:
    Stocks stock_{};
    Flow row_;
    std::map<std::string, Flow> channels_;
};

}  // namespace kelvora::lab
