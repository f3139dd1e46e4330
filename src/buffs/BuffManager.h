#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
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

  private:
    struct Entry {
        SceneObjectRef owner;
        BuffList buffs;
    };
    struct Observers {
        SceneObjectRef target;
        std::vector<BuffListenerPtr> listeners;
    };

    void Tick();
    void CleanUp();
    Entry* FindEntry(const SceneObjectPtr& owner) const;
    Entry& EntryFor(const SceneObjectPtr& owner);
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
int32_t AddLevels(int32_t level, int32_t more);

// Equal names. Monsters of a group share a name and differ only in their
// number at the end, so that byte is compared first.
inline bool SameProvider(const std::string& a, const std::string& b) {
    return a.size() == b.size() && (a.empty() || a.back() == b.back()) && a == b;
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

template <class T>
void BuffManager::AddBuff(const SceneObjectPtr& target, const SceneObjectPtr& target2,
                          const std::string& provider, int32_t x, int32_t level) {
    static_assert(std::is_base_of_v<BuffBase, T>);
    Entry& entry = EntryFor(target);
    // Every monster hit comes here once per talent: the buffs touched are
    // held by copy (a hook may drop them from the list), the others are only
    // looked at.
    const auto first = std::find_if(entry.buffs.begin(), entry.buffs.end(),
                                    [](const BuffPtr& buff) { return IsBuffOf<T>(*buff); });
    if (first != entry.buffs.end()) {
        switch ((*first)->GetConflictResolution()) {
            case ConflictResolution::combine: {
                const BuffPtr held = *first;
                held->SetCurrentLevel(AddLevels(held->CurrentLevel(), level));
                return;
            }
            case ConflictResolution::cover: {
                const BuffPtr held = *first;
                RemoveBuff(target, held);
                break;
            }
            case ConflictResolution::separate: {
                // Provider names are fixed when a buff is initialised, so the
                // matches are all known before the first level hook runs;
                // there is usually one.
                BuffPtr match;
                BuffList more;
                for (auto it = first; it != entry.buffs.end(); ++it) {
                    if (IsBuffOf<T>(**it) && SameProvider((*it)->ProviderName(), provider)) {
                        if (match) {
                            more.push_back(*it);
                        } else {
                            match = *it;
                        }
                    }
                }
                if (!match) {
                    break;
                }
                match->SetCurrentLevel(AddLevels(match->CurrentLevel(), level));
                for (const BuffPtr& buff : more) {
                    buff->SetCurrentLevel(AddLevels(buff->CurrentLevel(), level));
                }
                return;
            }
            default:
                return;
        }
    }
    AddNewBuff<T>(target, target2, provider, x, level);
}

template <class T>
std::shared_ptr<T> BuffManager::AddNewBuff(const SceneObjectPtr& target,
                                           const SceneObjectPtr& target2,
                                           const std::string& provider, int32_t x, int32_t level) {
    static_assert(std::is_base_of_v<BuffBase, T>);
    auto buff = std::make_shared<T>();
    buff->Initialize(target, target2, provider, x);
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
