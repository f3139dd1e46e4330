#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Fields.h"
#include "engine/Controller.h"

namespace kelvora {

struct FightDefeat;

// One way out of a defeat on the card: a panel to open.
struct ZhanBaiTry {
    std::string key;  // forge, gear, attributes, rebirth
    std::string text;
    std::string note;
    bool locked = false;
    bool operator==(const ZhanBaiTry&) const = default;
    static constexpr auto fields() {
        return std::make_tuple(field("key", &ZhanBaiTry::key), field("text", &ZhanBaiTry::text),
                               field("note", &ZhanBaiTry::note),
                               field("locked", &ZhanBaiTry::locked));
    }
};

// The defeat card over the stage and the automatic climb's line.
struct ZhanBaiView {
    std::string title;
    std::vector<std::string> lines;
    std::vector<ZhanBaiTry> tries;
    bool ziDongOn = false;
    std::string ziDongText;
    static constexpr auto fields() {
        return std::make_tuple(
            field("title", &ZhanBaiView::title), field("lines", &ZhanBaiView::lines),
            field("tries", &ZhanBaiView::tries), field("ziDongOn", &ZhanBaiView::ziDongOn),
            field("ziDongText", &ZhanBaiView::ziDongText));
    }
};

// A loss explains itself: the card "ZhanBai" says what beat the hero and
// where, and opens the panel of what to try (`ZhanBai.QianWang <key>`);
// the next victory or `ZhanBai.Close` puts it away. The view also says
// whether the automatic climb is on and why it stopped. Needs Fight and
// Maps in the scene.
class ZhanBai : public Controller {
  public:
    static constexpr const char* kPanel = "ZhanBai";

    explicit ZhanBai(Scene& scene);
    void Update(float dt) override;

    void Show(const FightDefeat& defeat);
    void QianWang(const std::string& key);
    void Close();
    ZhanBaiView view() const;

  private:
    std::vector<ZhanBaiTry> tries() const;

    std::string title_;
    std::vector<std::string> lines_;
    int64_t victoriesAtDefeat_ = 0;
};

}  // namespace kelvora
