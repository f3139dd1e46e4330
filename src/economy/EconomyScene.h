#pragma once

#include <filesystem>

namespace kelvora {

class Scene;

// Adds the daily dungeons, rewarded ads and gift codes to the main scene,
// with the services they read: the build settings, the ad platform (the
// simulated one unless the caller provided one) and the logged-in account
// (none unless the caller provided it). The start of play, the offline
// earnings, the shop and the sign-in are placed by the scene builder itself.
void AddEconomyControllers(Scene& scene);

// Reads the build settings file (config/build-settings of the source tree
// by default) and provides it to the scene; call before AddEconomyControllers.
// Problems are logged as warnings naming the key, never a value.
void ProvideBuildSettings(Scene& scene, const std::filesystem::path& file);

}  // namespace kelvora
