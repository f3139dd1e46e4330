#pragma once

namespace kelvora {

class Scene;

// Adds the progression controllers (rebirth, samsara, the feature gates,
// contribution, codex, achievements, artifacts) to a scene, in that order.
// They need the player holder and the tables; call after both exist.
void AddProgressionControllers(Scene& scene);

}  // namespace kelvora
