/*
 * Runs a window check written as a text file: the loop at the end parses a line at a time and
 * hands the command to one Script object, whose line() picks a branch by verb. A branch acts on
 * the game through the bridge or on the window's controls, or compares a value and records the
 * outcome with check(). Frames play inside until(), frames() and the ui helpers, which gives a
 * read time to see the screen catch up. A failed comparison is counted and the script goes on,
 * while false or an exception from line() ends the run and adds one to the count. Collected Qt
 * warnings add one more to a script that reached its last line.
 */
#include "WindowScript.h"

#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRectF>
#include <algorithm>
#include <exception>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <string>

#include "BridgeProbe.h"
#include "GameBridge.h"
#include "ScriptedRun.h"
#include "UiDriver.h"
#include "attributes/SavedPlayer.h"
#include "combat/Fight.h"
#include "core/json/RecordPointer.h"
#include "core/save/SaveFile.h"
#include "feedback/sound/SoundManager.h"
#include "items/DiaoLuoZhuangBei.h"
#include "shell/console/ConsoleParser.h"

namespace {

using kelvora::ConsoleCommand;

// Index 0 is the first word after the verb. A missing word makes at() throw, which ends the script
// through the runner's catch.
QString arg(const ConsoleCommand& c, size_t i) {
    return QString::fromStdString(c.args.at(i));
}

// The same words that QVariant gives for a bool, so a script writes true or false alike for game
// values and control properties.
QString yesNo(bool on) {
    return on ? QStringLiteral("true") : QStringLiteral("false");
}

// The game's own values a script compares the screen with, by name; none for
// a name not here, or a scene-held value before the main scene.
std::optional<QString> gameValue(GameBridge& bridge, const std::string& name) {
    const GameStart& start = *bridge.start();
    // The map holds functions rather than values, so a lookup computes the one asked for. They
    // capture this call's locals by reference and must not outlive it.
    const std::map<std::string, std::function<QString()>> started{
        {"state", [&] { return GameStart::stateName(start.state()); }},
        {"loadText", [&] { return start.loadText(); }},
        {"loginText", [&] { return start.loginText(); }},
        {"errorText", [&] { return start.errorText(); }},
        {"tutorialShown",
         [&] { return yesNo(bridge.panels()->tutorial().value("shown").toBool()); }},
        {"tutorialText", [&] { return bridge.panels()->tutorial().value("text").toString(); }},
        {"batterySaver", [&] { return yesNo(bridge.clock()->batterySaver()); }},
        {"tickInterval", [&] { return QString::number(bridge.clock()->tickInterval()); }},
    };
    // These names are answered before the scene is asked for, so errorText can still be read after
    // `start-fails`, when there may be no main scene.
    if (const auto found = started.find(name); found != started.end()) {
        return found->second();
    }
    // shown.PANEL: whether the panel of that name is shown.
    if (name.starts_with("shown.")) {
        // Drops the six characters of the prefix: `shown.TuJian` asks for TuJian. A panel the map
        // does not hold reads false, not "no such value".
        const QString panel = QString::fromStdString(name.substr(6));
        return yesNo(bridge.panels()->shown().value(panel).toMap().value("shown").toBool());
    }
    kelvora::Scene* scene = BridgeProbe::scene(bridge);
    if (scene == nullptr) {
        return std::nullopt;
    }
    if (name == "heroHp") {
        return QString::fromStdString(scene->get<kelvora::Fight>().playerHPText);
    }
    if (name == "deathMuted") {
        return yesNo(scene->get<kelvora::SoundManager>().sourceMuted(kelvora::AudioSource::Death));
    }
    return std::nullopt;
}

// Where an item is drawn, its scale and place in the scene included.
QRectF drawnRect(QQuickItem* item) {
    // For a rotated item this is the upright box around it.
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// Being visible is not enough: Qt still calls an item visible when its opacity or width is zero,
// and such an item would count in the overlap checks.
bool drawn(QQuickItem* item) {
    return item->isVisible() && item->opacity() > 0 && item->width() > 0;
}

// Carries what lasts from line to line: the number used in messages and the tally of checks. It
// refers to the run without owning it, so the run must outlive it.
class Script {
  public:
    Script(ScriptedRun& run, std::string file) : run_(run), file_(std::move(file)) {}

    // False when the line cannot run (an unknown verb, a wrong count of words).
    bool line(const ConsoleCommand& c, int number) {
        // Set before a branch runs, so that say() and check() name this line.
        number_ = number;
        // Counts the words after the verb. A branch calls it before reading its words, so the
        // reads that follow stay in range.
        const auto wants = [&](size_t n) {
            if (c.args.size() != n) {
                say(c.name + " takes " + std::to_string(n) + " words");
                return false;
            }
            return true;
        };
        GameBridge& bridge = run_.bridge;
        QQuickWindow* window = run_.window;
        // The record's verbs read the main scene: a script whose start failed
        // ends at the first of them.
        if ((c.name == "record" || c.name == "saved") && BridgeProbe::scene(bridge) == nullptr) {
            say(c.name + " needs the main scene");
            return false;
        }
        if (c.name == "start") {
            ui::playPastStart(bridge);
            check(bridge.start()->state() == GameStart::State::Main,
                  "the start scene ends on the main screen");
        } else if (c.name == "start-fails") {
            ui::playPastStart(bridge);
            check(bridge.start()->state() == GameStart::State::Error &&
                      !bridge.start()->errorText().isEmpty(),
                  "the start scene ends on the error screen, with its reason");
        } else if (c.name == "close-tutorial") {
            ui::closeTutorial(bridge);
        } else if (c.name == "drop") {
            if (!wants(1)) {
                return false;
            }
            // The piece goes straight into the record's bag list and no check is counted. A
            // quality that is no number makes std::stoi throw, which ends the script here.
            kelvora::DiaoLuoZhuangBei generator(*BridgeProbe::scene(bridge));
            kelvora::SavedPlayer(*BridgeProbe::scene(bridge))
                .playerZhuangBeiBeiBaoLanData.push_back(
                    generator.InitAndGet(-1, std::stoi(c.args[0])));
        } else if (c.name == "play") {
            if (!wants(1)) {
                return false;
            }
            ui::play(bridge, std::stod(c.args[0]));
        } else if (c.name == "press") {
            if (c.args.empty()) {
                say("press takes an action");
                return false;
            }
            // The first word is the action and the rest are its arguments: `press
            // UIQieHuan.SwitchTab 5` sends that action with a list holding "5".
            QStringList args;
            for (size_t i = 1; i < c.args.size(); ++i) {
                args.append(arg(c, i));
            }
            check(bridge.actions()->press(arg(c, 0), args), "the game takes " + c.args[0]);
        } else if (c.name == "open") {
            if (!wants(1)) {
                return false;
            }
            // Nothing is checked here; a later line such as `value shown.PANEL true` tells whether
            // the panel came up.
            bridge.actions()->openPanel(arg(c, 0));
        } else if (c.name == "click") {
            if (!wants(1)) {
                return false;
            }
            const QString name = arg(c, 0);
            // This wait gives the control time to appear and its result is not used; the click
            // below decides whether the line passes.
            until([&] { return ui::shown(window, name) != nullptr; });
            check(ui::click(window, name), c.args[0] + " is shown and takes the click");
        } else if (c.name == "type") {
            if (!wants(2)) {
                return false;
            }
            const QString name = arg(c, 0);
            until([&] { return ui::shown(window, name) != nullptr; });
            // Looked up again after the wait, and null if the control did not come in time.
            QQuickItem* input = ui::shown(window, name);
            check(input != nullptr, c.args[0] + " is shown to type into");
            // check() counts a failure and returns, so the null has to be stopped here too.
            if (input != nullptr) {
                // Sets the property itself. No key events are sent, so a control's key handlers do
                // not run.
                input->setProperty("text", arg(c, 1));
            }
        } else if (c.name == "shows") {
            if (!wants(1)) {
                return false;
            }
            const QString text = arg(c, 0);
            check(until([&] { return ui::showsText(window, text); }),
                  "a shown label reads " + c.args[0]);
        } else if (c.name == "text" || c.name == "contains") {
            if (!wants(2)) {
                return false;
            }
            const QString name = arg(c, 0);
            const QString text = arg(c, 1);
            // One branch serves both verbs. With a label reading "Lv:12", `contains` passes for
            // "Lv" and `text` does not.
            const bool whole = c.name == "text";
            // Reads the label anew at each call, since frames play between the calls and the text
            // may change.
            const auto reads = [&] {
                const QString shown = ui::textOf(window, name);
                return whole ? shown == text : shown.contains(text);
            };
            check(until(reads), c.args[0] + (whole ? " reads " : " holds ") + c.args[1] +
                                    " (it reads " + ui::textOf(window, name).toStdString() + ")");
        } else if (c.name == "record") {
            if (!wants(2)) {
                return false;
            }
            // Read once, without waiting. If the game makes the change on a later frame, the
            // script needs a `play` line first.
            expectRecord(kelvora::recordAtPointer(kelvora::SavedPlayer(*BridgeProbe::scene(bridge)),
                                                  c.args[0]),
                         c, "the record");
        } else if (c.name == "value" || c.name == "same") {
            if (!wants(2)) {
                return false;
            }
            // value NAME TEXT: the game's value reads TEXT; same LABEL NAME:
            // the shown label reads the game's value.
            const bool value = c.name == "value";
            // The two verbs hold the game's name in different places: first in `value heroHp
            // TEXT`, second in `same LABEL heroHp`.
            const std::string& name = value ? c.args[0] : c.args[1];
            // Asked before the wait, because `wanted` dereferences the optional. A name without a
            // value ends the script instead of counting as a failed read.
            if (!gameValue(bridge, name)) {
                say("no game value " + name);
                return false;
            }
            // Both sides are read anew on each try. With `same`, the game's value can move while
            // frames play, as the hero's HP does in a fight, and a value kept from the start would
            // then be stale.
            const auto wanted = [&] { return value ? arg(c, 1) : *gameValue(bridge, name); };
            const auto got = [&] {
                return value ? gameValue(bridge, name).value_or(QString())
                             : ui::textOf(window, arg(c, 0));
            };
            check(until([&] { return got() == wanted(); }),
                  (value ? "the game's " + name : c.args[0]) + " reads " + wanted().toStdString() +
                      " (it reads " + got().toStdString() + ")");
        } else if (c.name == "rename") {
            if (!wants(1)) {
                return false;
            }
            check(bridge.actions()->renameHero(arg(c, 0)), "the game takes the name " + c.args[0]);
        } else if (c.name == "final-save") {
            // As the window's closing does: the save is written when it returns.
            bridge.clock()->finalSave();
        } else if (c.name == "saved") {
            if (!wants(2)) {
                return false;
            }
            // Read from the disk, not from the running game: a change in memory is seen here once
            // a save has been written, for example by `final-save`.
            const std::filesystem::path file =
                BridgeProbe::scene(bridge)->host().dataDir() / "myData.kelvora";
            const kelvora::SystemData saved = kelvora::decodeSaveFile(kelvora::readWholeFile(file));
            // Looks at the first player entry. An empty list makes at() throw, which ends the
            // script.
            expectRecord(kelvora::recordAtPointer(saved.playerSaveDataList.at(0), c.args[0]), c,
                         "the save on disk");
        } else if (c.name == "property") {
            if (!wants(3)) {
                return false;
            }
            const QString name = arg(c, 0);
            // Values are compared as text, so a bool property is matched by true or false. The
            // marker for a missing control keeps it apart from a shown control whose property
            // reads empty.
            const auto value = [&] {
                QQuickItem* item = ui::shown(window, name);
                return item == nullptr ? QStringLiteral("<not shown>")
                                       : item->property(c.args[1].c_str()).toString();
            };
            check(until([&] { return value() == arg(c, 2); }), c.args[0] + "." + c.args[1] +
                                                                   " is " + c.args[2] + " (it is " +
                                                                   value().toStdString() + ")");
        } else if (c.name == "apart") {
            // Frame by frame: no two drawn items of the name overlap, and at
            // some frame two or more were drawn together.
            if (!wants(2)) {
                return false;
            }
            // The largest number drawn together on one frame. Without it, a stretch with nothing
            // on the screen would show zero overlaps and pass.
            size_t most = 0;
            int overlaps = 0;
            frames(std::stod(c.args[1]), [&] {
                // Fetched anew on each frame, since items can be made and destroyed between frames
                // and a kept pointer could dangle.
                std::vector<QQuickItem*> items = ui::shownItems(window, arg(c, 0));
                std::erase_if(items, [](QQuickItem* item) { return !drawn(item); });
                most = std::max(most, items.size());
                for (size_t i = 0; i < items.size(); ++i) {
                    // Starting past i takes a pair once and leaves out an item against itself. The
                    // total adds up over frames: three items overlapping one another for two
                    // frames count 6. Rectangles that just share an edge do not intersect.
                    for (size_t j = i + 1; j < items.size(); ++j) {
                        overlaps += drawnRect(items[i]).intersects(drawnRect(items[j])) ? 1 : 0;
                    }
                }
            });
            check(most >= 2 && overlaps == 0, "the " + c.args[0] + "s stand apart (" +
                                                  std::to_string(most) + " at most together, " +
                                                  std::to_string(overlaps) + " overlaps)");
        } else if (c.name == "off") {
            // Frame by frame: no drawn item of the first name crosses the
            // second item, but for the hero's own numbers (`target`).
            if (!wants(3)) {
                return false;
            }
            // The name that a number's `target` is compared with below; it is taken once, before
            // the frames play.
            const std::string hero =
                BridgeProbe::scene(bridge)->get<kelvora::Fight>().player->name();
            int seen = 0;
            int over = 0;
            frames(std::stod(c.args[2]), [&] {
                // If the second item is not shown, nothing is counted on that frame. If it stays
                // away throughout, `seen` is 0 and the line fails.
                QQuickItem* other = ui::shown(window, arg(c, 1));
                for (QQuickItem* item : ui::shownItems(window, arg(c, 0))) {
                    // An item without this property gives an empty string and is judged like the
                    // others.
                    const std::string target = item->property("target").toString().toStdString();
                    if (!drawn(item) || target == hero || other == nullptr) {
                        continue;
                    }
                    // Counts an item once per frame: one number drawn for 30 frames adds 30.
                    ++seen;
                    over += drawnRect(item).intersects(drawnRect(other)) ? 1 : 0;
                }
            });
            check(seen > 0 && over == 0, "the " + c.args[0] + "s keep off " + c.args[1] + " (" +
                                             std::to_string(over) + " of " + std::to_string(seen) +
                                             " over it)");
        } else if (c.name == "logs") {
            // A line the log takes from now on holds the text.
            if (!wants(1)) {
                return false;
            }
            const auto lines = [&] { return bridge.fight()->logModel().plainLines(); };
            // Taken before the wait, so a matching line that earlier script lines caused does not
            // count.
            const qsizetype from = lines().size();
            const QString text = arg(c, 0);
            check(until([&] {
                      const QStringList now = lines();
                      for (qsizetype i = std::min(from, now.size()); i < now.size(); ++i) {
                          if (now[i].contains(text)) {
                              return true;
                          }
                      }
                      return false;
                  }),
                  "a new line of the log holds " + c.args[0]);
        } else if (c.name == "hidden") {
            if (!wants(1)) {
                return false;
            }
            const QString name = arg(c, 0);
            // A control that is still up gets the wait's time to go before the check looks once
            // more.
            until([&] { return ui::shown(window, name) == nullptr; });
            check(ui::shown(window, name) == nullptr, "no shown control " + c.args[0]);
        } else if (c.name == "tab") {
            if (!wants(1)) {
                return false;
            }
            // Read once, without a wait, as `tutorial` and `step` are; a change that needs frames
            // wants a `play` line before it.
            check(bridge.panels()->currentTab() == std::stoi(c.args[0]),
                  "tab " + c.args[0] + " is shown");
        } else if (c.name == "tutorial") {
            if (!wants(1)) {
                return false;
            }
            // No module reads as an empty string, which is what an empty pair of quotes in the
            // script matches.
            const QString module = bridge.panels()->tutorial().value("module").toString();
            check(module == arg(c, 0), "the tutorial shown is \"" + c.args[0] + "\" (it is \"" +
                                           module.toStdString() + "\")");
        } else if (c.name == "step") {
            if (!wants(1)) {
                return false;
            }
            check(bridge.panels()->tutorial().value("step").toInt() == std::stoi(c.args[0]),
                  "the tutorial is at step " + c.args[0]);
        } else if (c.name == "ring") {
            if (!wants(1)) {
                return false;
            }
            const QString name = arg(c, 0);
            check(until([&] { return ui::tutorialRing(window) == name; }),
                  "the tutorial rings " + c.args[0] + " (it rings " +
                      ui::tutorialRing(window).toStdString() + ")");
        } else {
            // A misspelt verb ends the script rather than being passed over, so a check that did
            // not run cannot look like one that passed.
            say("no verb " + c.name);
            return false;
        }
        // True says that the line ran, not that its check passed; a failed check is in the tally.
        return true;
    }

    // Prints without counting a failure; the runner adds one for a line that stopped the script.
    void say(const std::string& what) const {
        std::cout << file_ << ':' << number_ << ": " << what << '\n';
    }
    int finish() { return checks_.finish(); }

  private:
    // `record POINTER VALUE` and its like: the value at the pointer is VALUE,
    // read as JSON, or as a string when it is none.
    void expectRecord(const std::optional<kelvora::RecordJson>& found, const ConsoleCommand& c,
                      const std::string& holder) {
        // The false turns exceptions off, so text that is not JSON comes back as a discarded
        // value. 12 becomes a number and true a bool, while a bare word such as hero becomes a
        // string. A record string made of digits is therefore not matched by a bare 12.
        auto wanted = kelvora::RecordJson::parse(c.args[1], nullptr, false);
        if (wanted.is_discarded()) {
            wanted = c.args[1];
        }
        // An empty `found` fails and is reported as "nothing"; the test before the dereference is
        // what allows that.
        check(found && *found == wanted, holder + " holds " + wanted.dump() + " at " + c.args[0] +
                                             " (it holds " + (found ? found->dump() : "nothing") +
                                             ")");
    }
    void check(bool ok, const std::string& what) {
        checks_(ok, file_ + ':' + std::to_string(number_) + ": " + what);
    }
    // Plays frames until `ready` holds and tells whether it did. `ready` runs many times, so it
    // should look its controls up itself rather than keep pointers across frames.
    bool until(const std::function<bool()>& ready) { return ui::playUntil(run_.bridge, ready); }
    void frames(double seconds, const std::function<void()>& look) {
        // A frame is played before each look, so the first look sees a new frame. With 0 seconds
        // there is no look, and `apart` and `off` fail for having seen nothing.
        for (double t = 0; t < seconds; t += ui::kFrame) {
            ui::play(run_.bridge, ui::kFrame);
            look();
        }
    }

    ScriptedRun& run_;
    std::string file_;
    int number_ = 0;
    ui::Checks checks_;
};

}  // namespace

int runWindowScript(ScriptedRun& run, const QString& file) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::cout << "FAIL cannot read " << file.toStdString() << '\n';
        return 1;
    }
    // Keeps what follows the last slash: "checks/shop.txt" is reported as "shop.txt".
    Script script(run, file.section('/', -1).toStdString());
    int number = 0;
    while (!in.atEnd()) {
        const QByteArray text = in.readLine();
        // Blank and comment lines are counted too, so the number matches the line in an editor.
        ++number;
        std::optional<ConsoleCommand> command;
        try {
            // readLine() keeps the line's end, which trimmed() takes off before parsing.
            command = kelvora::parseConsoleLine(text.trimmed().toStdString());
        } catch (const kelvora::ConsoleSyntaxError& e) {
            script.say(e.what());
            return script.finish() + 1;
        }
        bool ran = true;
        try {
            // A line without a command, blank or a comment, counts as having run.
            ran = !command || script.line(*command, number);
        } catch (const std::exception& e) {  // a number that is none, a bad pointer
            script.say(e.what());
            ran = false;
        }
        if (!ran) {
            // The stopped line is not in the tally. The extra one makes the result non-zero even
            // when the checks before it passed.
            return script.finish() + 1;
        }
    }
    // A script that ran with a Qt warning has not passed.
    const QStringList warnings = collectedWarnings();
    for (const auto& w : warnings) {
        std::cout << "  warning: " << w.toStdString() << '\n';
    }
    // Warnings count as one failure however many there are: two failed checks and five warnings
    // return 3.
    return script.finish() + (warnings.isEmpty() ? 0 : 1);
}
