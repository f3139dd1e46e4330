#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/Fields.h"

#include "core/save/SaveCode.h"
#include "engine/Controller.h"

namespace kelvora {

struct CunDangMaView {
    std::string code;     // the exported code, to copy
    std::string summary;  // what a checked code holds, while it waits for confirmation
    bool confirming = false;
    std::string tipText;
    static constexpr auto fields() {
        return std::make_tuple(field("code", &CunDangMaView::code),
                               field("summary", &CunDangMaView::summary),
                               field("confirming", &CunDangMaView::confirming),
                               field("tipText", &CunDangMaView::tipText));
    }
};

// The settings' save codes: 导出存档 shows the live record as a code to copy;
// 导入存档 checks a pasted code whole, shows what it holds and waits for the
// player to confirm before the save reader makes it the save. The imported
// save plays from the next launch; until then this run saves nothing.
class CunDangMa : public Controller {
  public:
    explicit CunDangMa(Scene& scene);

    void DaoChu();
    void DaoRu(const std::string& code);
    void QueRen();
    void QuXiao();

    const CunDangMaView& view() const { return view_; }
    nlohmann::json PanelJson() const;

  private:
    CunDangMaView view_;
    std::optional<ImportedSave> pending_;
};

}  // namespace kelvora
