#pragma once

#include <QString>

struct ScriptedRun;

// `--self-test-pacing`: a still screen draws no frame, the background runs
// nothing and draws nothing, and the battery saver leaves the game's record
// as it is without it.
int pacingSelfTest(ScriptedRun& run, const QString& tablesDir);
