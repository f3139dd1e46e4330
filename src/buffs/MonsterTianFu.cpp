/*
 * Walks the talent ids of a monster and asks the BuffManager to put the matching debuff on the
 * hero for each id it knows. The ids are first copied to local storage and read through a span, so
 * one loop serves short and long lists. Null fighters are refused before any buff is added.
 */
#include "buffs/MonsterTianFu.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <vector>

#include "buffs/TalentBuffs.h"

namespace kelvora {

void MonsterTianFu(BuffManager& buffs, const PlayerPtr& hero, const MonsterPtr& monster) {
    if (!hero || !monster) {
        throw BuffError("初始化值不能为空");
    }
    // A copy: the monster's name is the provider for this whole hit.
    const std::string provider = monster->name();
    // A copy, since a hook may change the monster's list; talent lists are
    // short, so it stays on the stack.
    const std::vector<int32_t>& list = monster->monsterData.talent;
    // Up to 8 ids fit the array; a ninth sends the whole list to the vector. Both live until the
    // function returns, as the span needs.
    std::array<int32_t, 8> inlineIds{};
    std::vector<int32_t> heapIds;
    std::span<const int32_t> talents;
    if (list.size() <= inlineIds.size()) {
        std::copy(list.begin(), list.end(), inlineIds.begin());
        // The span takes the list's size, not the array's, or the unused zeros would be walked as
        // ids.
        talents = std::span<const int32_t>(inlineIds.data(), list.size());
    } else {
        heapIds = list;
        talents = heapIds;
    }
    for (const int32_t id : talents) {
        // A talent listed twice asks for its debuff twice; the manager settles the conflict.
        switch (id) {
            case 7001:
                // Hero as owner and monster as provider is the arrangement TalentBuff::Initialize
                // expects for x = 0.
                buffs.AddBuffTo<Buff21001>(hero, monster, provider, 0, 1);
                break;
            case 7002:
                buffs.AddBuffTo<Buff21002>(hero, monster, provider, 0, 1);
                break;
            case 7003:
                buffs.AddBuffTo<Buff21003>(hero, monster, provider, 0, 1);
                break;
            case 7006:
                buffs.AddBuffTo<Buff21006>(hero, monster, provider, 0, 1);
                break;
            case 7007:
                buffs.AddBuffTo<Buff21007>(hero, monster, provider, 0, 1);
                break;
            case 7008:
                buffs.AddBuffTo<Buff21008>(hero, monster, provider, 0, 1);
                break;
            case 7009:
                buffs.AddBuffTo<Buff21009>(hero, monster, provider, 0, 1);
                break;
            case 7011:
                buffs.AddBuffTo<Buff21011>(hero, monster, provider, 0, 1);
                break;
            case 7012:
                buffs.AddBuffTo<Buff21012>(hero, monster, provider, 0, 1);
                break;
            default:
                break;
        }
    }
}

}  // namespace kelvora
