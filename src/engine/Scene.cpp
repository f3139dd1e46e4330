#include "engine/Scene.h"

#include <algorithm>

namespace kelvora {

Scene::Scene(Host& host, SceneSettings settings) : host_(host), settings_(settings) {}

Scene::~Scene() {
    // Let queued saves finish while every controller they reference is alive.
    tasks_.waitIdle();
    scheduler_.cancelAll();
    while (!controllers_.empty()) {
        controllers_.pop_back();
    }
}

void Scene::start() {
    if (started_) {
        return;
    }
    started_ = true;
    // Index loop: a Start may add controllers, which then start themselves.
    const size_t count = controllers_.size();
    for (size_t i = 0; i < count; ++i) {
        controllers_[i]->Start();
    }
}

void Scene::frame(double unscaledDt) {
    ++frames_;
    const double dt = std::clamp(unscaledDt, 0.0, settings_.maxFrame) * timeScale_;
    fixedAccumulator_ += dt;
    while (settings_.fixedStep > 0 && fixedAccumulator_ >= settings_.fixedStep) {
        fixedAccumulator_ -= settings_.fixedStep;
        // Indexed: a hook may add a controller.
        for (size_t i = 0; i < fixedUpdaters_.size(); ++i) {
            fixedUpdaters_[i]->FixedUpdate(static_cast<float>(settings_.fixedStep));
        }
    }
    for (size_t i = 0; i < updaters_.size(); ++i) {
        updaters_[i]->Update(static_cast<float>(dt));
    }
    scheduler_.advance(dt);
    tasks_.pollCompleted();
}

void Scene::notifyPause(bool paused) {
    for (size_t i = 0; i < controllers_.size(); ++i) {
        controllers_[i]->OnApplicationPause(paused);
    }
}

void Scene::notifyFocus(bool focused) {
    for (size_t i = 0; i < controllers_.size(); ++i) {
        controllers_[i]->OnApplicationFocus(focused);
    }
}

void Scene::finishBackgroundWork() {
    // A completion may queue more work (the save runner serves its queue).
    do {
        tasks_.waitIdle();
        tasks_.pollCompleted();
    } while (!tasks_.idle());
}

}  // namespace kelvora
