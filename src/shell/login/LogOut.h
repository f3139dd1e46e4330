#pragma once

#include <functional>

namespace kelvora {

class Scene;

// The logout button's action, "StartMenu.LogOuts", which the window adds
// once it holds the store account (the console has none): `logOut` leaves
// the store, saves and quits (LogOuts). It is asked first, since the game
// closes.
void AddLogOut(Scene& scene, std::function<void()> logOut);

}  // namespace kelvora
