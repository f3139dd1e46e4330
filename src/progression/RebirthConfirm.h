#pragma once

namespace kelvora {

class Scene;

// A rebirth asks first: what it resets, what it keeps and what it pays;
// once done, what was gained. Needs QueRen and Reincarnation in the scene;
// without QueRen it adds nothing.
void AddRebirthConfirm(Scene& scene);

}  // namespace kelvora
