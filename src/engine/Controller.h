#pragma once

namespace kelvora {

class Scene;

// A long-lived component of a scene. Construction is the "created" step (it
// may look up controllers made before it); Start runs once all exist.
class Controller {
  public:
    explicit Controller(Scene& scene) : scene_(scene) {}
    virtual ~Controller() = default;
    Controller(const Controller&) = delete;
    Controller& operator=(const Controller&) = delete;

    virtual void Start() {}
    // Once per frame with the scaled frame time.
    virtual void Update(float /*dt*/) {}
    // Once per fixed engine step of scaled time.
    virtual void FixedUpdate(float /*step*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}

    Scene& scene() const { return scene_; }

  private:
    Scene& scene_;
};

}  // namespace kelvora
