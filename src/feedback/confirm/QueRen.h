#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Fields.h"
#include "engine/ActionRegistry.h"
#include "engine/Controller.h"

namespace kelvora {

// The confirmation card as the window shows it: first what an action will
// do, then, once confirmed, what it did.
struct QueRenView {
    std::string title;
    std::vector<std::string> lines;
    // Red lines: what the player would lose and may not expect (a
    // legendary piece sold).
    std::vector<std::string> warnings;
    std::string yesText;
    std::string noText;
    // False when there is nothing to confirm (no piece below the score):
    // the card only explains and closes.
    bool canConfirm = false;
    // The card shows the result; its one button closes it.
    bool done = false;
    static constexpr auto fields() {
        return std::make_tuple(
            field("title", &QueRenView::title), field("lines", &QueRenView::lines),
            field("warnings", &QueRenView::warnings), field("yesText", &QueRenView::yesText),
            field("noText", &QueRenView::noText), field("canConfirm", &QueRenView::canConfirm),
            field("done", &QueRenView::done));
    }
};

// What cannot be undone is asked first. A feature registers a preview for
// its action; `QueRen.ask <action> [args…]` shows the preview's card,
// `QueRen.yes` presses the same registered action with the same arguments
// and shows what it earned, `QueRen.no` closes the card. The action itself
// stays as it is, so the console and the tests may still press it directly.
class QueRen : public Controller {
  public:
    static constexpr const char* kPanel = "QueRen";

    struct Prompt {
        QueRenView card;
        // Read after the action ran: the result card's lines. The preview
        // captures what it needs from before (the stones held) to tell the
        // difference. Empty: the card closes once confirmed.
        std::function<QueRenView()> after;
    };
    using Preview = std::function<Prompt(const ActionArgs&)>;

    explicit QueRen(Scene& scene);

    void addPreview(const std::string& action, Preview preview);

    void ask(const std::string& action, const ActionArgs& args);
    void yes();
    void no();

    const QueRenView& view() const { return view_; }

  private:
    void close();

    std::map<std::string, Preview> previews_;
    std::string action_;
    ActionArgs args_;
    std::function<QueRenView()> after_;
    QueRenView view_;
};

}  // namespace kelvora
