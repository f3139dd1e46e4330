#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace kelvora {

// The list-component pattern of the recycling lists: the list asks for cells
// (GetObject), hands back the ones that scrolled away (ReturnObject) and asks
// for the data of a visible position (ProvideData). A cell keeps nothing but
// its position and what it shows, so any cell can show any row.
template <class Cell>
class PackageScroll {
  public:
    // rowCount: the rows of the source now; draw: fills a cell for a row.
    PackageScroll(std::function<int32_t()> rowCount, std::function<void(Cell&, int32_t)> draw)
        : rowCount_(std::move(rowCount)), draw_(std::move(draw)) {}

    // Rebinds the list: its item count becomes the rows of the source.
    void InitBeiBao() { totalCount_ = rowCount_(); }
    int32_t totalCount() const { return totalCount_; }

    // A pooled cell when there is one, else a new one. The index is unused.
    Cell* GetObject(int32_t /*index*/) {
        if (pool_.empty()) {
            cells_.push_back(std::make_unique<Cell>());
            return cells_.back().get();
        }
        Cell* cell = pool_.back();
        pool_.pop_back();
        return cell;
    }
    void ReturnObject(Cell* cell) { pool_.push_back(cell); }
    void ProvideData(Cell& cell, int32_t idx) { draw_(cell, idx); }

    // The row as a fresh cell, for lists that read rows by index.
    Cell row(int32_t idx) const {
        Cell cell;
        draw_(cell, idx);
        return cell;
    }
    size_t cellsMade() const { return cells_.size(); }

  private:
    std::function<int32_t()> rowCount_;
    std::function<void(Cell&, int32_t)> draw_;
    int32_t totalCount_ = 0;
    std::deque<std::unique_ptr<Cell>> cells_;
    std::vector<Cell*> pool_;
};

}  // namespace kelvora
