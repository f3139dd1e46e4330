#pragma once

#include <QString>

struct ScriptedRun;

// `--self-test`: the main screen against the game, the tabs, the nickname
// editor, the settings and every QML file on its own.
int windowSelfTest(ScriptedRun& run);
// `--screenshots DIR`: the main screens, then the panels over a mid-game save.
int screenshots(ScriptedRun& run, const QString& dir);
