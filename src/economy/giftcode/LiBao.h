#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "core/Fields.h"

#include "economy/giftcode/HttpTransport.h"
#include "engine/Controller.h"

namespace kelvora {

struct LiBaoView {
    std::string inputText;
    std::string tipText;
    bool busy = false;
    static constexpr auto fields() {
        return std::make_tuple(field("inputText", &LiBaoView::inputText),
                               field("tipText", &LiBaoView::tipText),
                               field("busy", &LiBaoView::busy));
    }
};

// Gift codes: the code goes to the publisher's service, which answers with
// the gift activity it belongs to; each activity pays a fixed reward. The
// service keeps every record of used codes. The service address, client id,
// nonce and activity ids are the scene's BuildSettings; the account is the
// scene's LoggedInAccount.
class LiBao : public Controller {
  public:
    explicit LiBao(Scene& scene, std::unique_ptr<HttpTransport> transport = MakeCurlTransport());

    void RefreshPanel();
    void SetInput(std::string text) { view_.inputText = std::move(text); }
    // The redeem button; ignored while a request is on its way.
    void DuiHuan();
    // Applies the reward of the first activity whose id equals the answer's
    // "activity_id"; no match changes nothing.
    void GetReward(const nlohmann::json& response);

    const LiBaoView& view() const { return view_; }
    nlohmann::json PanelJson() const;

    std::string giftCode;
    std::string characterId;

  private:
    void StartRequest();
    void Poll();
    void Fail(const std::string& why);

    std::unique_ptr<HttpTransport> transport_;
    LiBaoView view_;
};

}  // namespace kelvora
