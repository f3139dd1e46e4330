#pragma once

struct ScriptedRun;

// `--measure-frames-panels-a`: the frame cost while a 500-piece bag opens and
// scrolls and while each item and progression panel opens and closes, and
// each panel's opening frame.
int measurePanelsA(ScriptedRun& run);
// `--measure-frames-panels-b`: the same for the collection, dungeon and
// economy panels and the shop's tabs, each opened for the first time over a
// mid-game save.
int measurePanelsB(ScriptedRun& run);
