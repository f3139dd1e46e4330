/*
 * Sets the player's name and builds the texts of the profile panel. A new name is measured by
 * Utf16Length, stored in the player's save data if it fits, and followed by a refresh of the
 * profile if there is one. The panel's JSON comes from the cached texts, so RefreshPanel has to
 * run before PanelJson for it to be current.
 */
#include "feedback/panels/Profile.h"

#include <fmt/format.h>

#include "core/json/ViewJson.h"
#include "core/save/PlayerManager.h"
#include "engine/Scene.h"
#include "feedback/effects/PanelAnimation.h"

namespace kelvora {

// Counts the UTF-16 units of a UTF-8 text, or gives nothing if the bytes are not valid UTF-8.
// Empty text gives 0. The lead byte tells how many bytes follow, and each of those adds six bits:
// C3 A9 gives 3, then 3 × 64 + 41 = 233, one unit.
std::optional<size_t> Utf16Length(std::string_view text) {
    size_t units = 0;
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t extra = 0;
        uint32_t code = 0;
        if (lead < 0x80) {
            code = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            code = lead & 0x1FU;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            code = lead & 0x0FU;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            code = lead & 0x07U;
        } else {
            return std::nullopt;
        }
        // A character cut off at the end of the text: a lone C3 at index 0 needs index 1, but the
        // size is 1. Checked before the loop below reads ahead.
        if (i + extra >= text.size()) {
            return std::nullopt;
        }
        for (size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                return std::nullopt;
            }
            code = (code << 6U) | (next & 0x3FU);
        }
        // The smallest code that needs each number of extra bytes. C0 80 decodes to 0, below 0x80,
        // so this overlong form is refused.
        static constexpr uint32_t kMinForLength[] = {0, 0x80, 0x800, 0x10000};
        if (code < kMinForLength[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return std::nullopt;
        }
        // Codes from 0x10000 up take a surrogate pair in UTF-16, so four emoji of that range count
        // as 8.
        units += code >= 0x10000 ? 2 : 1;
        i += extra + 1;
    }
    return units;
}

NickName::NickName(Scene& scene) : Controller(scene) {
    // The console splits words on blanks; a name may hold them.
    scene.actions().add("NickName.resetName", [this](const ActionArgs& args) {
        // The words "a" and "b" become "a b", three units long. No words give an empty name, which
        // resetName refuses.
        std::string text;
        for (size_t i = 0; i < args.size(); ++i) {
            text += (i == 0 ? "" : " ") + args[i];
        }
        resetName(text);
    });
}

bool NickName::resetName(const std::string& text) {
    const auto length = Utf16Length(text);
    // Invalid UTF-8 is refused like a wrong length and gets the same tip; the length is read only
    // when there is one.
    const bool accepted = length && *length >= 1 && *length <= kMaxLength;
    if (accepted) {
        PlayerSaveData& player = scene().get<PlayerManager>().player;
        player.name = text;
        player.nameIsChosen = true;
        if (auto* panels = scene().find<PanelAnimation>()) {
            panels->hide(kDialog);
        }
    } else {
        scene().presentation().tip("昵称需1-7位");
    }
    // Runs for a refused name too, putting the stored name back into the panel's text.
    if (auto* profile = scene().find<GeRenXinXi>()) {
        profile->RefreshPanel();
    }
    return accepted;
}

GeRenXinXi::GeRenXinXi(Scene& scene) : Controller(scene) {
    scene.actions().add("GeRenXinXi.RefreshPanel", [this](const ActionArgs&) { RefreshPanel(); });
    // Reading the panel is opening it, which refreshes it.
    scene.actions().addPanel("GeRenXinXi", [this] {
        RefreshPanel();
        return PanelJson();
    });
}

void GeRenXinXi::RefreshPanel() {
    const auto& player = scene().get<PlayerManager>().player;
    nameText = player.name;
    // Level 10 with counts 1 and 0 reads 等级:10(1转)(0轮回).
    LvText = fmt::format("等级:{0}({1}转)({2}轮回)", player.playerData.level,
                         player.zhuanShengData.reincarnationCnt, player.zhuanShengData.lunHuiCnt);
}

namespace {

// Holds just the two texts, with the fields() list that viewToJson works from.
struct ProfilePanel {
    std::string nameText;
    std::string LvText;
    static constexpr auto fields() {
        return std::make_tuple(field("nameText", &ProfilePanel::nameText),
                               field("LvText", &ProfilePanel::LvText));
    }
};

}  // namespace

nlohmann::json GeRenXinXi::PanelJson() const {
    return viewToJson(ProfilePanel{nameText, LvText});
}

}  // namespace kelvora
