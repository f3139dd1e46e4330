#pragma once

namespace kelvora {

class Scene;

// Adds the item controllers (equipment, materials, bag, forge) to a scene
// that already has its player holder and tables, in that order; the main
// scene and the tests both build them here, so their Start order agrees.
void AddItemControllers(Scene& scene);

}  // namespace kelvora
