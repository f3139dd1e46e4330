#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/Controller.h"

namespace kelvora {

// Length of a UTF-8 text in UTF-16 code units (a character outside the basic
// plane counts two); none when the text is not valid UTF-8.
std::optional<size_t> Utf16Length(std::string_view text);

// The nickname dialog: 1 to 7 UTF-16 units, or a tip and nothing changes.
class NickName : public Controller {
  public:
    static constexpr size_t kMaxLength = 7;
    static constexpr const char* kDialog = "NickName";

    explicit NickName(Scene& scene);
    // True when the name was taken.
    bool resetName(const std::string& text);
};

// The personal-information panel: name and the level line.
class GeRenXinXi : public Controller {
  public:
    explicit GeRenXinXi(Scene& scene);
    void RefreshPanel();
    nlohmann::json PanelJson() const;

    std::string nameText;
    std::string LvText;
};

}  // namespace kelvora
