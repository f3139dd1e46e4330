#pragma once

struct ScriptedRun;

// `--measure-frames`: 60 busy seconds at difficulty 8 (a hero who outlasts a
// full group of eight), paced in real time; the p50 and p99 frame cost.
int measureFrames(ScriptedRun& run);
