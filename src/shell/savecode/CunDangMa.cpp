/*
 * Drives the export and import of a save as text. An import takes two steps: DaoRu decodes the
 * code into pending_ and shows a summary, and QueRen hands that decoded save to the save reader.
 * QuXiao drops a waiting import and is also the reset that the other steps run before they write
 * their own texts.
 */
#include "shell/savecode/CunDangMa.h"

#include "core/json/ViewJson.h"
#include "core/save/PlayerSaveProgress.h"
#include "engine/Scene.h"

namespace kelvora {

CunDangMa::CunDangMa(Scene& scene) : Controller(scene) {
    ActionRegistry& a = scene.actions();
    a.add("CunDangMa.DaoChu", [this](const ActionArgs&) { DaoChu(); });
    // "press CunDangMa.DaoRu CODE": a code has no spaces, but a pasted one
    // may come in pieces.
    a.add("CunDangMa.DaoRu", [this](const ActionArgs& args) {
        // The pieces are joined with nothing between them: "AB" and "CD" become "ABCD".
        std::string code;
        for (const auto& piece : args) {
            code += piece;
        }
        DaoRu(code);
    });
    a.add("CunDangMa.QueRen", [this](const ActionArgs&) { QueRen(); });
    a.add("CunDangMa.QuXiao", [this](const ActionArgs&) { QuXiao(); });
    a.addPanel("CunDangMa", [this] { return PanelJson(); });
}

void CunDangMa::DaoChu() {
    QuXiao();
    view_.code = scene().get<PlayerSaveProgress>().ExportSaveCode();
    view_.tipText = "存档码已生成，请复制保存";
}

void CunDangMa::DaoRu(const std::string& code) {
    // Clears an earlier import first, so a code that fails to decode cannot leave the previous one
    // waiting for confirmation.
    QuXiao();
    view_.code = code;  // stays in the box while the player decides
    try {
        pending_ = DecodeSaveCode(code);
    } catch (const SaveCodeError& e) {
        view_.tipText = e.what();
        return;
    }
    view_.summary = SaveCodeSummaryText(pending_->root.playerSaveDataList.front());
    view_.confirming = true;
    view_.tipText = "导入后当前进度将被替换（当前存档会另存一份），确定导入吗？";
}

void CunDangMa::QueRen() {
    // Confirming with nothing decoded, or confirming twice, does nothing.
    if (!pending_) {
        return;
    }
    const auto refused = scene().get<PlayerSaveProgress>().ImportSave(*pending_);
    // Must come after ImportSave, which reads pending_, and before the tip is set, because the
    // reset empties the tip.
    QuXiao();
    view_.tipText = refused ? *refused : "存档已导入，重新进入游戏后生效";
}

void CunDangMa::QuXiao() {
    pending_.reset();
    view_.summary.clear();
    view_.confirming = false;
    view_.tipText.clear();
}

nlohmann::json CunDangMa::PanelJson() const {
    return viewToJson(view_);
}

}  // namespace kelvora
