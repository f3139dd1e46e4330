#pragma once

namespace kelvora {

class Scene;

// The bulk sell asks first: how many pieces of each quality go, the
// legendary ones called out, what they pay; and once sold, what it paid.
// Needs QueRen and Equi in the scene; without QueRen it adds nothing.
void AddSellConfirm(Scene& scene);

}  // namespace kelvora
