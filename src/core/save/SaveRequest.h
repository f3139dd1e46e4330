#pragma once

namespace kelvora {

class Scene;

// Asks the save runner for a save now and returns at once. A scene without a
// save runner (most unit tests) ignores the request.
void RequestSave(Scene& scene);

}  // namespace kelvora
