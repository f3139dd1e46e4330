#pragma once

#include <cassert>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/ActionRegistry.h"
#include "engine/Controller.h"
#include "engine/Host.h"
#include "engine/Presentation.h"
#include "engine/Scheduler.h"
#include "engine/TaskRunner.h"

namespace kelvora {

struct SceneSettings {
    // Length of one fixed engine step in scaled seconds.
    double fixedStep = 0.02;
    // Longest frame the fixed steps catch up on; a longer hitch is dropped.
    double maxFrame = 1.0 / 3.0;
};

// The running game: its controllers in creation order, the shared services
// (tables), the cooperative scheduler and the save worker. Controllers reach
// each other only through get<T>(), so every test builds a fresh scene.
class Scene {
  public:
    explicit Scene(Host& host, SceneSettings settings = {});
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // Creates a controller; its constructor is the "created" step.
    template <class T, class... Args>
    T& add(Args&&... args) {
        auto owned = std::make_unique<T>(*this, std::forward<Args>(args)...);
        T& ref = *owned;
        registerAs<T>(&ref);
        // Most controllers keep the empty per-frame hooks; the frame loop
        // only calls the ones that have their own.
        if constexpr (!std::is_same_v<decltype(&T::Update), void (Controller::*)(float)>) {
            updaters_.push_back(&ref);
        }
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Controller::*)(float)>) {
            fixedUpdaters_.push_back(&ref);
        }
        controllers_.push_back(std::move(owned));
        if (started_) {
            ref.Start();
        }
        return ref;
    }

    // A shared, non-controller service such as the design tables.
    // Register read-only services as const (provide<const Tables>) and reach
    // them the same way (get<const Tables>()).
    template <class T>
    void provide(std::shared_ptr<T> service) {
        registerAs<T>(service.get());
        services_.push_back(std::move(service));
    }

    template <class T>
    T* find() const {
        const auto it = registry_.find(std::type_index(typeid(T)));
        return it == registry_.end() ? nullptr : static_cast<T*>(it->second);
    }

    template <class T>
    T& get() const {
        T* found = find<T>();
        if (found == nullptr) {
            throw std::logic_error(std::string("scene has no ") + typeid(T).name());
        }
        return *found;
    }

    // Runs Start on every controller, in creation order.
    void start();
    // One frame of unscaled seconds: fixed steps, Update, waits, finished work.
    void frame(double unscaledDt);
    void notifyPause(bool paused);
    void notifyFocus(bool focused);

    void setTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    float timeScale() const { return timeScale_; }
    // Scaled game seconds since the scene started.
    double time() const { return scheduler_.now(); }
    uint64_t frameCount() const { return frames_; }
    const SceneSettings& settings() const { return settings_; }

    Host& host() const { return host_; }
    Random& random() const { return host_.random(); }
    Scheduler& scheduler() { return scheduler_; }
    TaskRunner& tasks() { return tasks_; }
    ActionRegistry& actions() { return actions_; }
    Presentation& presentation() { return presentation_; }

    void log(LogLevel level, std::string_view text) const { host_.log(level, text); }
    void info(std::string_view text) const { host_.log(LogLevel::Info, text); }
    void error(std::string_view text) const { host_.log(LogLevel::Error, text); }

    // Blocks until the worker has finished, then runs the completions; for
    // shutdown and tests only (the game itself never waits on the worker).
    void finishBackgroundWork();

  private:
    template <class T>
    void registerAs(T* object) {
        void* untyped = const_cast<void*>(static_cast<const void*>(object));
        const auto [it, inserted] = registry_.emplace(std::type_index(typeid(T)), untyped);
        if (!inserted) {
            throw std::logic_error(std::string("scene already has a ") + typeid(T).name());
        }
    }

    Host& host_;
    SceneSettings settings_;
    float timeScale_ = 1;
    double fixedAccumulator_ = 0;
    uint64_t frames_ = 0;
    bool started_ = false;
    std::unordered_map<std::type_index, void*> registry_;
    std::vector<std::shared_ptr<const void>> services_;
    Scheduler scheduler_;
    ActionRegistry actions_;
    Presentation presentation_;
    // Declared before the controllers so it outlives none of their work:
    // the controllers are destroyed first, then the worker drains.
    TaskRunner tasks_;
    std::vector<std::unique_ptr<Controller>> controllers_;
    // The controllers with their own Update / FixedUpdate, in creation order.
    std::vector<Controller*> updaters_;
    std::vector<Controller*> fixedUpdaters_;
};

}  // namespace kelvora
