#pragma once

#include <QString>

struct ScriptedRun;

// The offscreen checks of the collection, dungeon and economy panels (codex,
// achievements, artifacts, campaign, daily dungeon and its fight, shop,
// sign-in, rewarded video, gift codes). Starts the game itself: the gift
// codes go to a local HTTPS service on 127.0.0.1 started here.
int panelsBSelfTest(ScriptedRun& run);

// PNGs of those panels over a mid-game save, into `dir`. The game must be on
// its main screen.
void shootPanelsB(ScriptedRun& run, const QString& dir);
