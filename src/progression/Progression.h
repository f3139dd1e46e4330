#pragma once

namespace kelvora {

class Scene;

// Adds the progression controllers (codex, achievements, artifacts, rebirth,
// samsara, the feature gates, contribution) to a scene, in that order; the
// main scene and the tests both build them here. They need the player
// holder and the tables; call after both exist.
void AddProgressionControllers(Scene& scene);

}  // namespace kelvora
