#pragma once

namespace kelvora {

class Scene;

// Adds the item controllers (materials, equipment, forge, bag) to a scene
// that already has its player holder and tables, in that order.
void AddItemControllers(Scene& scene);

}  // namespace kelvora
