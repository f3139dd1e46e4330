/*
 * Turns model names joined by + into the player models of a lab run, in the order they were named.
 * One static table maps each accepted name to its factory and also supplies the list of known
 * names in the error text, so the two cannot drift apart.
 */
#include <functional>
#include <map>

#include "lab/Models.h"

namespace kelvora::lab {

std::vector<std::unique_ptr<PlayerModel>> makeModels(const std::string& names) {
    static const std::map<std::string, std::function<std::unique_ptr<PlayerModel>()>> kinds = {
        {"park", nullptr},         {"climb", makeClimbModel},        {"rebirth", makeRebirthModel},
        {"gear", makeGearModel},   {"copper", makeCopperModel},      {"samsara", makeSamsaraModel},
        {"daily", makeDailyModel}, {"artifacts", makeArtifactModel},
    };
    std::vector<std::unique_ptr<PlayerModel>> models;
    std::vector<std::string> seen;
    size_t from = 0;
    while (true) {
        const size_t plus = names.find('+', from);
        // "gear+copper" yields "gear", then "copper". An empty part, as in "gear+" or an empty
        // string, is not in the table and throws.
        const std::string part = names.substr(from, plus == std::string::npos ? plus : plus - from);
        const auto kind = kinds.find(part);
        if (kind == kinds.end()) {
            std::string known;
            for (const auto& [name, make] : kinds) {
                known += (known.empty() ? "" : ", ") + name;
            }
            throw LabError("unknown model \"" + part + "\" in \"" + names + "\" (models: " + known +
                           ")");
        }
        if (std::find(seen.begin(), seen.end(), part) != seen.end()) {
            throw LabError("model \"" + part + "\" named twice in \"" + names + "\"");
        }
        seen.push_back(part);
        // "park" is a valid name with a null factory: it adds no model, so "park" alone answers an
        // empty list.
        if (kind->second) {
            models.push_back(kind->second());
        }
        if (plus == std::string::npos) {
            break;
        }
        from = plus + 1;
    }
    return models;
}

}  // namespace kelvora::lab
