#pragma once

#include <QString>

struct ScriptedRun;

// `--script FILE`: a window check written as a script of a few verbs, one a
// line, in the manner of the QA console's (blank lines and `#` comments are
// skipped, words in double quotes may hold blanks):
//   start                  play past the start scene; fails unless on the main screen
//   start-fails            the same; fails unless on the error screen with a reason
//   close-tutorial         step through the tutorial shown, as its next button does
//   drop QUALITY           a piece of that quality put in the bag, as a kill drops one
//   play SECONDS           game frames for that long
//   press ACTION [ARG…]    a press of the game's action, as a button sends it
//   open PANEL             the panel opened as its button opens it
//   click NAME             click the shown control of that object name
//   type NAME TEXT         the shown input's text set, as typed
//   shows TEXT             some shown label reads exactly TEXT
//   text NAME TEXT         the shown control's text is TEXT
//   contains NAME TEXT     the shown control's text holds TEXT
//   hidden NAME            no control of that object name is shown
//   record POINTER VALUE   the save record holds VALUE (JSON, else a string) there
//   value NAME TEXT        the game's value NAME reads TEXT
//   same NAME VALUE        the shown control NAME reads the game's value VALUE
//   rename NAME            the hero renamed as the nickname dialog does; fails if refused
//   final-save             the save the window's closing writes, waited for
//   saved POINTER VALUE    the save on disk holds VALUE there
//   property NAME PROP V   the shown control's property PROP reads V
//   apart NAME SECONDS     frame by frame, no two drawn NAMEs overlap; two at once at least
//   off NAME OTHER SECONDS frame by frame, no drawn NAME but the hero's own
//                          numbers crosses OTHER; one NAME drawn at least
//   logs TEXT              a line the combat log takes from now on holds TEXT
//   tab N                  the bottom tab N is the current one
//   tutorial MODULE        the tutorial of that name is shown ("" for none)
//   step N                 the shown tutorial is at step N (from 0)
//   ring NAME              the tutorial's ring is around the control NAME
// A read waits for what the window does on its own drawn frames (five
// seconds at most). A failed read is said with its line and the script goes
// on; a line it cannot run ends it. Returns the failure count.
// The game's values: state (start, main, error), loadText, loginText,
// errorText, tutorialShown and tutorialText (true or false and the shown
// step's text), heroHp (the fight's HP label), deathMuted, batterySaver
// (true or false), tickInterval (the game clock's, in milliseconds) and
// shown.PANEL (whether that panel is shown, true or false).
int runWindowScript(ScriptedRun& run, const QString& file);
