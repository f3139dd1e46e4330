#pragma once

// JSON form of the panel views, walked through their field lists as records
// are: a view lists the fields the window reads, under the names it reads
// them by. Objects are keyed in name order (what the panels have always
// printed); an empty optional field is left out.

#include <nlohmann/json.hpp>

#include "core/json/RecordJson.h"

namespace kelvora {

template <HasFields T>
nlohmann::json viewToJson(const T& view) {
    return json_detail::write<nlohmann::json, json_detail::Form::View>(view);
}

}  // namespace kelvora
