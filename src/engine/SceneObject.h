#pragma once

#include <memory>
#include <string>

namespace kelvora {

// A named object of a scene (a fighter). Objects are held by shared_ptr;
// whoever must notice destruction keeps a weak_ptr and checks
// isAlive(), so nothing dangles.
class SceneObject {
  public:
    explicit SceneObject(std::string name) : name_(std::move(name)) {}
    virtual ~SceneObject() = default;
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    // The engine's destroy: the object stays in memory while referenced, but
    // counts as gone for everyone.
    void destroy() { destroyed_ = true; }
    bool destroyed() const { return destroyed_; }

  private:
    std::string name_;
    bool destroyed_ = false;
};

using SceneObjectPtr = std::shared_ptr<SceneObject>;
using SceneObjectRef = std::weak_ptr<SceneObject>;

// True while the object exists and has not been destroyed.
inline bool isAlive(const SceneObjectRef& ref) {
    const auto locked = ref.lock();
    return locked && !locked->destroyed();
}

}  // namespace kelvora
