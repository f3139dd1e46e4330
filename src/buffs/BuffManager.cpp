/*
 * Carries buffs from attachment to removal, with one Entry per fighter. Level 0 is the mark for
 * removal: RemoveAllBuff only sets it, and FixedUpdate later passes such buffs to Detach. Attach
 * and Detach keep the full list and the per-kind lists in step, so other code should not add or
 * erase buffs directly. Hooks and listeners may call back into the registry in the middle of these
 * methods, which is why they work on copies, held pointers and indexes rather than on iterators
 * kept across a call.
 */
#include "buffs/BuffManager.h"

#include <algorithm>
#include <limits>

#include "engine/Scene.h"

namespace kelvora {

namespace {

bool sameObject(const SceneObjectRef& a, const SceneObjectRef& b) {
    // Compares ownership rather than addresses, so it also works for objects already destroyed,
    // without locking either reference.
    return !a.owner_before(b) && !b.owner_before(a);
}

}  // namespace

BuffManager::BuffManager(Scene& scene) : Controller(scene) {
    entries_.reserve(25);
    observers_.reserve(25);
    tickTask_ = scene.scheduler().every(FixedDeltaTime, [this] { Tick(); });
    cleanUpTask_ = scene.scheduler().every(CleanUpInterval, [this] { CleanUp(); });
}

BuffManager::~BuffManager() {
    // Both tasks capture this, so they must not outlive the registry.
    scene().scheduler().cancel(tickTask_);
    scene().scheduler().cancel(cleanUpTask_);
}

void BuffManager::Attach(const SceneObjectPtr& target, const BuffPtr& buff, int32_t level) {
    Entry& entry = EntryFor(target);
    entry.buffs.push_back(buff);
    if (buff->kindSlot_ >= 0) {
        entry.byKind[static_cast<size_t>(buff->kindSlot_)].push_back(buff);
    }
    // The buff is already listed when its hooks run, so they can find it. Its level starts at 0,
    // so attaching at 3 with a maximum of 5 reports a change of 3, then OnGet runs, then the
    // listeners are told.
    buff->SetResidualDuration(buff->MaxDuration());
    buff->SetCurrentLevel(level);
    buff->OnGet();
    const SceneObjectRef key = target;
    for (const Observers& observers : observers_) {
        if (sameObject(observers.target, key)) {
            // A copy: a listener may stop observing while it is told.
            const auto listeners = observers.listeners;
            for (const BuffListenerPtr& listener : listeners) {
                (*listener)(buff);
            }
            break;
        }
    }
}

void BuffManager::Detach(Entry& entry, const BuffPtr& buff) {
    // Reports the remaining level as a negative change, -3 for a buff at level 3, before OnLost.
    // The buff is still in the list during both hooks.
    buff->SetCurrentLevel(0);
    buff->OnLost();
    // Found again: the hooks may have changed the list.
    const auto it = std::find(entry.buffs.begin(), entry.buffs.end(), buff);
    if (it != entry.buffs.end()) {
        entry.buffs.erase(it);
        if (buff->kindSlot_ >= 0) {
            BuffList& same = entry.byKind[static_cast<size_t>(buff->kindSlot_)];
            const auto indexed = std::find(same.begin(), same.end(), buff);
            if (indexed != same.end()) {
                same.erase(indexed);
            }
        }
    }
}

BuffList BuffManager::FindAllBuff(const SceneObjectPtr& owner) const {
    if (const Entry* entry = FindEntry(owner)) {
        return entry->buffs;
    }
    return {};
}

bool BuffManager::RemoveBuff(const SceneObjectPtr& owner, const BuffPtr& buff) {
    Entry* entry = FindEntry(owner);
    if (entry == nullptr) {
        return false;
    }
    if (std::find(entry->buffs.begin(), entry->buffs.end(), buff) == entry->buffs.end()) {
        return false;
    }
    Detach(*entry, buff);
    return true;
}

bool BuffManager::RemoveAllBuff(const SceneObjectPtr& owner) {
    Entry* entry = FindEntry(owner);
    if (entry == nullptr) {
        return false;
    }
    // A copy, because a level hook may change the list; the latest buff is zeroed first.
    const BuffList buffs = entry->buffs;
    for (auto it = buffs.rbegin(); it != buffs.rend(); ++it) {
        (*it)->SetCurrentLevel(0);
    }
    return true;
}

BuffList BuffManager::StartObserving(const SceneObjectPtr& target, BuffListenerPtr listener) {
    if (!target) {
        throw BuffError("初始化值不能为空");
    }
    const SceneObjectRef key = target;
    auto it = std::find_if(observers_.begin(), observers_.end(),
                           [&](const Observers& o) { return sameObject(o.target, key); });
    if (it == observers_.end()) {
        observers_.push_back({key, {}});
        it = std::prev(observers_.end());
    }
    it->listeners.push_back(std::move(listener));
    return FindAllBuff(target);
}

void BuffManager::StopObsveving(const SceneObjectPtr& target, const BuffListenerPtr& listener) {
    const SceneObjectRef key = target;
    const auto it = std::find_if(observers_.begin(), observers_.end(), [&](const Observers& o) {
        // A null target matches nothing and so ends in the exception below.
        return target && sameObject(o.target, key);
    });
    if (it == observers_.end()) {
        throw BuffError("要停止观察的对象不存在");
    }
    // The latest registration of that listener goes, as with a multicast.
    auto& listeners = it->listeners;
    const auto found = std::find(listeners.rbegin(), listeners.rend(), listener);
    if (found != listeners.rend()) {
        // The base of a reverse iterator points one past its element, so it is advanced by one to
        // erase the listener found.
        listeners.erase(std::next(found).base());
    }
    // Once the last listener has gone, stopping again for this target throws.
    if (listeners.empty()) {
        observers_.erase(it);
    }
}

void BuffManager::FixedUpdate(float step) {
    // Index loops: a hook may add buffs or fighters while we walk.
    for (size_t e = 0; e < entries_.size(); ++e) {
        Entry& entry = *entries_[e];
        // Walks backwards so that erasing the current buff does not shift those still to come. A
        // hook may remove several, hence the bounds test.
        for (size_t i = entry.buffs.size(); i-- > 0;) {
            if (i >= entry.buffs.size()) {
                continue;
            }
            const BuffPtr buff = entry.buffs[i];
            if (buff->CurrentLevel() == 0) {
                Detach(entry, buff);
                continue;
            }
            // The exact comparison works because the setter clamps at 0. With level 2, demotion 1,
            // duration 3 and a step of 1, three passes reach 0; the fourth drops to level 1,
            // refills to 3 and leaves 2. A demotion of 0 refills without losing a level.
            if (buff->ResidualDuration() == 0) {
                buff->SetCurrentLevel(buff->CurrentLevel() - buff->Demotion());
                if (buff->CurrentLevel() == 0) {
                    Detach(entry, buff);
                    continue;
                }
                buff->SetResidualDuration(buff->MaxDuration());
            }
            buff->SetResidualDuration(buff->ResidualDuration() - step);
        }
    }
}

void BuffManager::Tick() {
    // Index loops and a held reference: a hook may change the lists.
    for (size_t e = 0; e < entries_.size(); ++e) {
        const Entry& entry = *entries_[e];
        for (size_t i = 0; i < entry.buffs.size(); ++i) {
            const BuffPtr buff = entry.buffs[i];
            if (buff->CurrentLevel() >= 1 && isAlive(entry.owner)) {
                buff->OnTick();
            }
        }
    }
}

void BuffManager::CleanUp() {
    // Erasing an entry bypasses Detach, so buffs of a destroyed fighter go without a level change
    // or OnLost. A living fighter whose empty entry is dropped gets a new one from EntryFor.
    std::erase_if(entries_, [](const std::unique_ptr<Entry>& entry) {
        return !isAlive(entry->owner) || entry->buffs.empty();
    });
}

}  // namespace kelvora
