/*
 * Turns a model list such as "climb+gear" into the objects that play it. The text is first
 * expanded, replacing "complete" by the models it stands for, and then split at each plus and
 * looked up by name. The result keeps the order of the names, which is the order the models act
 * in.
 */
#include <algorithm>
#include <functional>
#include <map>

#include "lab/Models.h"

namespace kelvora::lab {

namespace {

// Every model a thorough player uses, in the order they act.
const std::string kCompleteModels =
    "climb+ladder+rebirth+gear+forge+samsara+daily+artifacts+codex+shop+copper";

// "complete" stands for its models wherever it is named whole; "complete-codex-shop"
// for them without those. Any other part is left for the caller to check.
std::string expandComplete(const std::string& given) {
    std::string out;
    size_t from = 0;
    while (true) {
        const size_t plus = given.find('+', from);
        std::string part = given.substr(from, plus == std::string::npos ? plus : plus - from);
        if (part == "complete" || part.starts_with("complete-")) {
            std::vector<std::string> left;
            // Splits the full list into names. After the last one, next is the list's length and
            // the step past it ends the loop.
            for (size_t at = 0; at <= kCompleteModels.size();) {
                const size_t next = std::min(kCompleteModels.find('+', at), kCompleteModels.size());
                left.push_back(kCompleteModels.substr(at, next - at));
                at = next + 1;
            }
            // Index 8 is the first dash, just after "complete"; the plain word has length 8 and
            // skips the loop. In "complete-codex-shop" the first round takes "codex" and moves to
            // the dash at 14, the second takes "shop". A name dropped twice throws, as it is
            // already gone.
            for (size_t at = 8; at < part.size();) {
                const size_t next = std::min(part.find('-', at + 1), part.size());
                const std::string drop = part.substr(at + 1, next - at - 1);
                const auto it = std::find(left.begin(), left.end(), drop);
                if (it == left.end()) {
                    throw LabError("\"" + drop + "\" in \"" + given +
                                   "\" is not a model of complete (" + kCompleteModels + ")");
                }
                left.erase(it);
                at = next;
            }
            part.clear();
            for (const std::string& name : left) {
                part += (part.empty() ? "" : "+") + name;
            }
        }
        out += (from == 0 ? "" : "+") + part;
        if (plus == std::string::npos) {
            return out;
        }
        from = plus + 1;
    }
}

}  // namespace

// Throws LabError for an unknown, empty or repeated name. "park" is a valid name with no factory,
// so on its own it gives an empty list.
std::vector<std::unique_ptr<PlayerModel>> makeModels(const std::string& given) {
    static const std::map<std::string, std::function<std::unique_ptr<PlayerModel>()>> kinds = {
        {"park", nullptr},         {"climb", makeClimbModel},        {"rebirth", makeRebirthModel},
        {"gear", makeGearModel},   {"copper", makeCopperModel},      {"samsara", makeSamsaraModel},
        {"daily", makeDailyModel}, {"artifacts", makeArtifactModel}, {"forge", makeForgeModel},
        {"shop", makeShopModel},   {"codex", makeCodexModel},        {"ladder", makeLadderModel},
    };
    const std::string names = expandComplete(given);
    std::vector<std::unique_ptr<PlayerModel>> models;
    std::vector<std::string> seen;
    size_t from = 0;
    while (true) {
        const size_t plus = names.find('+', from);
        const std::string part = names.substr(from, plus == std::string::npos ? plus : plus - from);
        const auto kind = kinds.find(part);
        if (kind == kinds.end()) {
            std::string known;
            for (const auto& [name, make] : kinds) {
                known += (known.empty() ? "" : ", ") + name;
            }
            known += ", complete";
            throw LabError("unknown model \"" + part + "\" in \"" + given + "\" (models: " + known +
                           ")");
        }
        // Runs on the expanded names, so "complete+gear" is refused while "complete-gear+gear"
        // passes and moves gear to the end.
        if (std::find(seen.begin(), seen.end(), part) != seen.end()) {
            throw LabError("model \"" + part + "\" named twice in \"" + given + "\"");
        }
        seen.push_back(part);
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
