#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/DateTime.h"
#include "engine/Preferences.h"
#include "engine/Random.h"

namespace kelvora {

enum class LogLevel { Info, Warning, Error };

// Everything the game needs from the platform it runs on. The Qt app, the
// headless simulator and the tests each supply one.
class Host {
  public:
    virtual ~Host() = default;
    virtual DateTime localNow() = 0;
    virtual DateTime utcNow() = 0;
    // The seeded source behind every rule's draw.
    virtual Random& random() = 0;
    virtual void log(LogLevel level, std::string_view text) = 0;
    // Where the save file lives.
    virtual std::filesystem::path dataDir() = 0;
    virtual Preferences& preferences() = 0;
    virtual std::string appVersion() = 0;
};

}  // namespace kelvora
