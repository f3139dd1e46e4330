#pragma once

class GameBridge;

// Saves some way into the game, written straight into the running record, for
// the panel checks, screenshots and measures.
namespace midgame {

// Levels gained the way victories pay them, the hero rebuilt after.
void levelTo(GameBridge& bridge, float level);
// A level 86 hero before the first rebirth: a bag of `pieces` mixed pieces,
// three worn, stones and common materials, a few artifacts.
void withBag(GameBridge& bridge, int pieces);
// Past the start scene and its tutorial, on the fight tab, then withBag;
// false (and said) when the game did not reach its main screen.
bool startWithBag(GameBridge& bridge, int pieces);
// Every first-opening tutorial of the item and progression panels seen.
void seeItemTutorials(GameBridge& bridge);
// Some weeks in: five rebirths, three towers with first victories, codex
// progress on the first pages, four artifacts, twelve sign-ins.
void someWeeksIn(GameBridge& bridge);

}  // namespace midgame
