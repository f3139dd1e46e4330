#pragma once

#include "feedback/FeatureContext.h"

namespace kelvora {

class Scene;

// What the progression controllers need beyond the shared feature context.
// Ends the main-line bout so the fight looks for a new group where the hero
// now stands.
void ProgressionEndMainLineFight(Scene& scene);
// Back to the main tab (the bottom tab switcher's tab 1).
void ProgressionReturnToMainTab(Scene& scene);

}  // namespace kelvora
