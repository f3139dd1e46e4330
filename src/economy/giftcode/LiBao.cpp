/*
 * Sends a typed gift code to the configured service and pays the reward for the activity named in
 * the answer. DuiHuan enters StartRequest, which collects account, settings and signature and
 * starts the transport; Poll then re-queues itself frame by frame until a result comes, and
 * GetReward changes the player's record. The view's busy flag spans that whole path and keeps a
 * second request from starting. Failures end in Fail, and a reward is applied before the save is
 * requested.
 */
#include "economy/giftcode/LiBao.h"

#include <array>

#include <fmt/format.h>

#include "core/json/ViewJson.h"
#include "economy/DailyRefresh.h"
#include "economy/EconomyContext.h"
#include "economy/giftcode/GiftCodeRequest.h"
#include "economy/platform/BuildSettings.h"
#include "economy/platform/StoreAccount.h"
#include "engine/Scene.h"

namespace kelvora {
namespace {

constexpr const char* kFailed = "由于神秘原因兑换失败";
// Ticks from 0001-01-01 to 1970-01-01.
constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;
// Contribution of activities C to K.
constexpr std::array<float, 9> kGongXian{10, 100, 1000, 1120, 2240, 4480, 8960, 17920, 35840};
// Longest answer text written to the log.
constexpr size_t kLoggedAnswer = 2000;

}  // namespace

// The registered lambdas hold a raw this, so the controller must be alive whenever one of them
// runs.
LiBao::LiBao(Scene& scene, std::unique_ptr<HttpTransport> transport)
    : Controller(scene), transport_(std::move(transport)) {
    ActionRegistry& a = scene.actions();
    a.add("LiBao.RefreshPanel", [this](const ActionArgs&) { RefreshPanel(); });
    // "press LiBao.DuiHuan CODE": the words typed, then the button.
    a.add("LiBao.DuiHuan", [this](const ActionArgs& args) {
        // Words are rejoined with one space, so the arguments AB and CD give "AB CD"; no arguments
        // give an empty code.
        std::string code;
        for (size_t i = 0; i < args.size(); ++i) {
            code += (i > 0 ? " " : "") + args[i];
        }
        SetInput(std::move(code));
        DuiHuan();
    });
    a.addPanel("LiBao", [this] { return PanelJson(); });
}

// Clears only the two texts; busy stays, since a request may still be under way.
void LiBao::RefreshPanel() {
    view_.inputText.clear();
    view_.tipText.clear();
}

void LiBao::DuiHuan() {
    if (view_.busy) {
        return;
    }
    StartRequest();
}

// The player sees one fixed text whatever went wrong; the reason goes only to the log.
void LiBao::Fail(const std::string& why) {
    view_.tipText = kFailed;
    scene().error("API request failed: " + why);
}

// Each early return leaves busy false, so the button works again at once. Busy is set only after
// the transport has accepted the request.
void LiBao::StartRequest() {
    Scene& s = scene();
    const LoggedInAccount* login = s.find<const LoggedInAccount>();
    if (login == nullptr || !login->account) {
        Fail("no store account");
        return;
    }
    const BuildSettings* settings = s.find<const BuildSettings>();
    if (settings == nullptr) {
        Fail("gift codes are not configured in this build");
        return;
    }
    if (const auto missing = settings->missingForGiftCode(); !missing.empty()) {
        Fail(fmt::format("gift codes unavailable: unset {}", fmt::join(missing, ", ")));
        return;
    }
    // Copied from the view so that typing during the exchange does not alter the code that was
    // sent.
    characterId = login->account->openId;
    giftCode = view_.inputText;
    // A tick is 100 ns, so ten million make a second and the division drops the fraction:
    // 25,000,000 ticks past the epoch give 2. The same value goes into the signature and the body,
    // which must agree.
    const auto timestamp =
        static_cast<int32_t>((s.host().utcNow().ticks() - kUnixEpochTicks) / 10'000'000);
    const std::string sign = GetSign(timestamp, settings->giftCodeNonce, settings->storeClientId);
    HttpPost post;
    post.url = settings->giftCodeUrl;
    post.contentType = "application/json";
    post.body = BuildGiftCodeBody(settings->storeClientId, giftCode, characterId,
                                  settings->giftCodeNonce, timestamp, sign);
    post.caFile = settings->giftCodeCaFile;
    post.connectTimeoutMs = settings->giftCodeConnectTimeoutMs;
    post.totalTimeoutMs = settings->giftCodeTotalTimeoutMs;
    post.maxResponseBytes = settings->giftCodeMaxResponseBytes;
    if (!transport_ || !transport_->start(post)) {
        Fail("the request could not be started");
        return;
    }
    view_.busy = true;
    s.scheduler().nextFrame([this] { Poll(); });
}

void LiBao::Poll() {
    std::optional<HttpResult> result = transport_->poll();
    if (!result) {
        scene().scheduler().nextFrame([this] { Poll(); });
        return;
    }
    // Cleared before the outcome is examined, so every branch below leaves the button usable.
    view_.busy = false;
    if (!result->ok) {
        Fail(result->error);
    } else {
        // With exceptions off, malformed text parses to a discarded value, which is_object()
        // rejects along with arrays and plain values.
        const nlohmann::json answer = nlohmann::json::parse(result->body, nullptr, false);
        if (!answer.is_object() || !answer.contains("activity_id")) {
            Fail("the answer is not an object with an activity_id");
        } else {
            GetReward(answer);
            view_.tipText = "兑换成功";
            RequestSave(scene());
            scene().info("API request succeeded");
        }
    }
    scene().info(result->body.substr(0, kLoggedAnswer));
}

void LiBao::GetReward(const nlohmann::json& response) {
    const BuildSettings* settings = scene().find<const BuildSettings>();
    const auto it = response.find("activity_id");
    if (settings == nullptr || it == response.end()) {
        return;
    }
    // A non-string id is compared by its JSON text, so the number 12 matches a configured "12".
    const std::string activity = it->is_string() ? it->get<std::string>() : it->dump();
    size_t match = kGiftActivityCount;
    for (size_t i = 0; i < kGiftActivityCount; ++i) {
        // An unset id matches nothing, not even an empty answer.
        if (!settings->giftActivityIds[i].empty() && settings->giftActivityIds[i] == activity) {
            match = i;
            break;
        }
    }
    PlayerSaveData& player = GamePlayer(scene());
    if (match == 0) {
        player.yongJiuZiYuanData.jinBi += 1000000;
    } else if (match == 1) {
        player.playerShenMiLiLiangData.KaLeiData.isNoAds = true;
        player.meiRiRenWuData.guangGaoCnt += 5;
        player.meiRiRenWuData.yinBiFuBenAwardCnt += 1;
        player.meiRiRenWuData.shenQiFuBenAwardCnt += 1;
        ExtendMonthCard(player, GameSeenNow(scene()));
        RefreshCardTime(scene());
    } else if (match < kGiftActivityCount) {
        // Matches 0 and 1 are handled above, so match 2 takes the first entry, 10, and match 10
        // the last, 35840. The table's nine entries must cover every remaining activity.
        player.playerShenMiLiLiangData.gongXianDengJiData.contribute += kGongXian[match - 2];
    }
}

nlohmann::json LiBao::PanelJson() const {
    return viewToJson(view_);
}

}  // namespace kelvora
