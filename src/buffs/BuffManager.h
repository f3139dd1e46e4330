#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "buffs/BuffBase.h"
#include "engine/Controller.h"
#include "engine/SceneObject.h"
#include "engine/Scheduler.h"

namespace kelvora {

using BuffList = std::vector<BuffPtr>;
using BuffListener = std::function<void(const BuffPtr&)>;
// Listeners are told apart by identity, so callers keep the pointer they
// registered to stop observing later.
using BuffListenerPtr = std::shared_ptr<const BuffListener>;

// The registry of every fighter's buffs: attaches them, resolves repeated
// applications, counts durations down on the fixed step, ticks them every
// 0.1 s of game time and forgets destroyed fighters every 10 s. Fighters are
// keyed by object identity through weak references.
class BuffManager : public Controller {
  public:
    static constexpr double FixedDeltaTime = 0.1;
    static constexpr double CleanUpInterval = 10;

    explicit BuffManager(Scene& scene);
    ~BuffManager() override;

    template <class T>
    void AddBuff(const SceneObjectPtr& target, const SceneObjectPtr& target2,
                 const std::string& provider, int32_t x, int32_t level) {
        AddBuffTo<T>(target, target2, provider, x, level);
    }
    // The same for fighters held by their own pointer types: the hit path
    // makes no scene-object pointer (a pair of atomic count changes each)
    // unless a new buff is created.
    template <class T, class Owner, class Source>
    void AddBuffTo(const std::shared_ptr<Owner>& target, const std::shared_ptr<Source>& target2,
                   const std::string& provider, int32_t x, int32_t level);
    // Creates and attaches a fresh T without looking at what target carries.
    template <class T>
    std::shared_ptr<T> AddNewBuff(const SceneObjectPtr& target, const SceneObjectPtr& target2,
                                  const std::string& provider, int32_t x, int32_t level);
    template <class T>
    std::vector<std::shared_ptr<T>> FindBuff(const SceneObjectPtr& owner) const;
    // A copy of the owner's list in attach order, so holding it cannot
    // change or outlive the registry's own.
    BuffList FindAllBuff(const SceneObjectPtr& owner) const;
    bool RemoveBuff(const SceneObjectPtr& owner, const BuffPtr& buff);
    // Sets every level to 0 now; the buffs are detached by the next
    // duration pass.
    bool RemoveAllBuff(const SceneObjectPtr& owner);
    // Returns what target carries already; later buffs go to the listener.
    BuffList StartObserving(const SceneObjectPtr& target, BuffListenerPtr listener);
    void StopObsveving(const SceneObjectPtr& target, const BuffListenerPtr& listener);

    // Fighters with an entry (destroyed ones until the next clean-up).
    size_t OwnerCount() const { return entries_.size(); }

    // The duration pass.
    void FixedUpdate(float step) override;

    // Kinds a class may index by declaring `static constexpr int kKindSlot`.
    static constexpr int kKindSlots = 12;

  private:
    struct Entry {
        SceneObjectRef owner;
        BuffList buffs;
        // The buffs of each indexed kind in attach order, a sublist of
        // buffs: every monster hit asks for the talent kinds, and this
        // answers without walking the whole list.
        std::array<BuffList, kKindSlots> byKind;
    };
    struct Observers {
        SceneObjectRef target;
        std::vector<BuffListenerPtr> listeners;
    };

    void Tick();
    void CleanUp();
    template <class Owner>
    Entry* FindEntry(const std::shared_ptr<Owner>& owner) const;
    template <class Owner>
    Entry& EntryFor(const std::shared_ptr<Owner>& owner);
    void Attach(const SceneObjectPtr& target, const BuffPtr& buff, int32_t level);
    void Detach(Entry& entry, const BuffPtr& buff);

    // Held by pointer so an entry stays put while a hook adds another.
    std::vector<std::unique_ptr<Entry>> entries_;
    std::vector<Observers> observers_;
    Scheduler::Handle tickTask_ = 0;
    Scheduler::Handle cleanUpTask_ = 0;
};

// Levels add up saturating: a stack at the int32 cap must not wrap to a
// negative level (which the setter would turn into 0, ending the buff).
inline int32_t AddLevels(int32_t level, int32_t more) {
    const int64_t sum = int64_t{level} + int64_t{more};
    return static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// Equal names. Monsters of a group differ in their number at the end, and
// names of one length often share it ("…狼1", "…蛛1"), so the last eight
// bytes are compared first, in one word.
inline bool SameProvider(const std::string& a, const std::string& b) {
    const size_t n = a.size();
    if (n != b.size()) {
        return false;
    }
    if (n < sizeof(uint64_t)) {
        return a == b;
    }
    uint64_t tailA = 0;
    uint64_t tailB = 0;
    std::memcpy(&tailA, a.data() + n - sizeof tailA, sizeof tailA);
    std::memcpy(&tailB, b.data() + n - sizeof tailB, sizeof tailB);
    return tailA == tailB && std::memcmp(a.data(), b.data(), n - sizeof tailA) == 0;
}

// Whether a buff is a T. A failed dynamic_cast walks the whole class tree, and
// every monster hit asks this of every buff the hero carries; a final T is
// told by its exact type instead.
template <class T>
bool IsBuffOf(const BuffBase& buff) {
    if constexpr (std::is_final_v<T>) {
        return typeid(buff) == typeid(T);
    } else {
        return dynamic_cast<const T*>(&buff) != nullptr;
    }
}

// The index slot of a buff class, or -1. Only a final class may have one:
// its instances are exactly the buffs IsBuffOf<T> finds.
template <class T>
constexpr int KindSlotOf() {
    if constexpr (requires { T::kKindSlot; }) {
        static_assert(std::is_final_v<T>, "an indexed buff kind must be final");
        static_assert(T::kKindSlot >= 0 && T::kKindSlot < BuffManager::kKindSlots);
        return T::kKindSlot;
    } else {
        return -1;
    }
}

// Whether a level hook of T may do something: without one, a level change
// that the cap swallows changes nothing at all.
template <class T>
constexpr bool HasLevelHook() {
    return !std::is_same_v<decltype(&T::OnLevelChange), void (BuffBase::*)(int32_t)>;
}

template <class Owner>
BuffManager::Entry* BuffManager::FindEntry(const std::shared_ptr<Owner>& owner) const {
    if (!owner) {
        return nullptr;
    }
    // Compared with the owner itself: a weak key would cost two atomic
    // count changes on every look-up.
    for (const auto& entry : entries_) {
        if (!entry->owner.owner_before(owner) && !owner.owner_before(entry->owner)) {
            return entry.get();
        }
    }
    return nullptr;
}

template <class Owner>
BuffManager::Entry& BuffManager::EntryFor(const std::shared_ptr<Owner>& owner) {
    if (!owner) {
        throw BuffError("初始化值不能为空");
    }
    if (Entry* found = FindEntry(owner)) {
        return *found;
    }
    auto entry = std::make_unique<Entry>();
    entry->owner = SceneObjectPtr(owner);
    entry->buffs.reserve(5);
    entries_.push_back(std::move(entry));
    return *entries_.back();
}

template <class T, class Owner, class Source>
void BuffManager::AddBuffTo(const std::shared_ptr<Owner>& target,
                            const std::shared_ptr<Source>& target2, const std::string& provider,
                            int32_t x, int32_t level) {
    static_assert(std::is_base_of_v<BuffBase, T>);
    constexpr int slot = KindSlotOf<T>();
    Entry& entry = EntryFor(target);
    // The buffs of the kind: an indexed kind has its own list, any other is
    // picked out of the owner's whole list.
    const BuffList& pool = slot >= 0 ? entry.byKind[static_cast<size_t>(slot)] : entry.buffs;
    const auto ofKind = [](const BuffPtr& buff) { return slot >= 0 || IsBuffOf<T>(*buff); };
    // On a buff of an indexed (final) kind, a level change that the cap (or
    // 0) swallows and no hook hears is nothing; at the cap that is every
    // repeated hit of a talent.
    const auto unchanged = [level](const BuffBase& buff) {
        return slot >= 0 && !HasLevelHook<T>() &&
               std::clamp(AddLevels(buff.CurrentLevel(), level), 0, buff.MaxLevel()) ==
                   buff.CurrentLevel();
    };
    // Every monster hit comes here once per talent: the buffs touched are
    // held by copy (a hook may drop them from the list), the others are only
    // looked at.
    const auto first = std::find_if(pool.begin(), pool.end(), ofKind);
    if (first != pool.end()) {
        switch ((*first)->GetConflictResolution()) {
            case ConflictResolution::combine: {
                if (unchanged(**first)) {
                    return;
                }
                const BuffPtr held = *first;
                held->SetCurrentLevel(AddLevels(held->CurrentLevel(), level));
                return;
            }
            case ConflictResolution::cover: {
                const BuffPtr held = *first;
                RemoveBuff(SceneObjectPtr(target), held);
                break;
            }
            case ConflictResolution::separate: {
                // Provider names are fixed when a buff is initialised, so the
                // matches are all known before the first level hook runs;
                // there is usually one.
                BuffPtr match;
                BuffList more;
                bool found = false;
                const uint64_t key = ProviderKey(provider);
                for (auto it = first; it != pool.end(); ++it) {
                    if ((*it)->ProviderNameKey() != key || !ofKind(*it) ||
                        !SameProvider((*it)->ProviderName(), provider)) {
                        continue;
                    }
                    found = true;
                    if (unchanged(**it)) {
                        continue;
                    }
                    if (match) {
                        more.push_back(*it);
                    } else {
                        match = *it;
                    }
                }
                if (!found) {
                    break;
                }
                if (match) {
                    match->SetCurrentLevel(AddLevels(match->CurrentLevel(), level));
                }
                for (const BuffPtr& buff : more) {
                    buff->SetCurrentLevel(AddLevels(buff->CurrentLevel(), level));
                }
                return;
            }
            default:
                return;
        }
    }
    AddNewBuff<T>(SceneObjectPtr(target), SceneObjectPtr(target2), provider, x, level);
}

template <class T>
std::shared_ptr<T> BuffManager::AddNewBuff(const SceneObjectPtr& target,
                                           const SceneObjectPtr& target2,
                                           const std::string& provider, int32_t x, int32_t level) {
    static_assert(std::is_base_of_v<BuffBase, T>);
    auto buff = std::make_shared<T>();
    buff->Initialize(target, target2, provider, x);
    buff->kindSlot_ = static_cast<int8_t>(KindSlotOf<T>());
    Attach(target, buff, level);
    return buff;
}

template <class T>
std::vector<std::shared_ptr<T>> BuffManager::FindBuff(const SceneObjectPtr& owner) const {
    std::vector<std::shared_ptr<T>> found;
    if (const Entry* entry = FindEntry(owner)) {
        for (const BuffPtr& buff : entry->buffs) {
            if (auto typed = std::dynamic_pointer_cast<T>(buff)) {
                found.push_back(std::move(typed));
            }
        }
    }
    return found;
}

}  // namespace kelvora
