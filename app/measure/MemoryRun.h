#pragma once

struct ScriptedRun;

// `--measure-memory`: the fight screen at difficulty 8 with a full group of
// eight for one game hour, played faster than real time in the game clock's
// ticks while the window draws what changed; resident memory after one game
// minute and after the hour.
int measureMemory(ScriptedRun& run);
