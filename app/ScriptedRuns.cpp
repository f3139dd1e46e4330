/*
 * Drives the real window through scripted play. selfTest() presses controls and compares the
 * screen with the game's own state, expectErrorScreen() checks a failed start, screenshots()
 * stages situations and saves pictures, and measureFrames() times a busy fight. Within a run the
 * steps build on each other: tab, tutorial, save and fight are left as the next step needs them,
 * so their order matters. Qt warnings gather in g_warnings once collectWarnings() has been called,
 * and the first three runs take them into their result.
 */
#include "ScriptedRuns.h"

#include "economy/offline/CalculateOfflineEarnings.h"

#include <QDir>
#include <QDirIterator>
#include <QGuiApplication>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTextDocumentFragment>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <iostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "GameBridge.h"
#include "UiDriver.h"
#include "attributes/SavedPlayer.h"
#include "buffs/BuffManager.h"
#include "buffs/StackBuffs.h"
#include "buffs/TalentBuffs.h"
#include "combat/Fight.h"
#include "core/save/PlayerSaveProgress.h"
#include "core/save/SaveFile.h"
#include "feedback/effects/TeXiaoManager.h"
#include "feedback/sound/SoundManager.h"
#include "feedback/tutorial/TutorialManager.h"
#include "panels/collectionEconomyRuns.h"
#include "panels/itemsSelfTest.h"
#include "shell/console/CombatLogLines.h"

namespace {

using ui::Checks;
using ui::kFrame;
using ui::showsText;
using ui::textOf;
using ui::threadCpuMs;

QQuickItem* findItem(QQuickWindow* window, const QString& name) {
    return ui::shown(window, name);
}
void play(ScriptedRun& run, double seconds) {
    ui::play(run.bridge, seconds);
}
bool click(ScriptedRun& run, const QString& name) {
    return ui::click(run.window, name);
}
bool shoot(ScriptedRun& run, const QString& dir, const QString& name) {
    return ui::shoot(run.window, dir, name);
}

// Shared by the whole process and not emptied between checks, so a later check that wants only its
// own warnings has to compare sizes.
QStringList g_warnings;
QtMessageHandler g_previous = nullptr;

// Keeps everything more serious than debug and info, and passes each message on to the handler
// that was installed before.
void onMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtDebugMsg && type != QtInfoMsg) {
        g_warnings.append(message);
    }
    if (g_previous != nullptr) {
        g_previous(type, context, message);
    }
}

bool startToMain(ScriptedRun& run) {
    ui::playPastStart(run.bridge);
    return run.bridge.state() == "main";
}

// The place as the two labels show it, tags and all stripped, one line each.
QString shownPlace(QQuickWindow* window) {
    QStringList lines;
    for (const char* name : {"placeText", "difficultyText"}) {
        // An empty or missing label adds no line, so the result has no blank lines from it.
        const QString html = textOf(window, name);
        if (!html.isEmpty()) {
            lines.append(QTextDocumentFragment::fromHtml(html).toPlainText());
        }
    }
    return lines.join('\n');
}

// Brings the fight's place text into the form shownPlace() returns, stripped line by line and
// joined by newlines, so the two can be compared directly.
QString plainPlace(const std::string& place) {
    QStringList lines;
    for (const QString& line : QString::fromStdString(place).split('\n')) {
        lines.append(QString::fromStdString(kelvora::stripRichText(line.toStdString())));
    }
    return lines.join('\n');
}

// Steps on until no module is left. The limit of 50 presses ends the loop if a tutorial doesn't
// close.
void closeTutorial(ScriptedRun& run) {
    auto& tutorials = run.bridge.scene()->get<kelvora::TutorialManager>();
    for (int i = 0; i < 50 && tutorials.currentModule() != nullptr; ++i) {
        run.bridge.press("TutorialManager.ShowNextStep");
    }
}

// Gives the fight's log in the form LogModel::plainLines() has. "a\nb\n" becomes two lines with no
// empty one after them. A last line without its newline counts here but not yet in the bridge's
// list, so the two match when the log ends in a newline.
std::vector<std::string> plainLogLines(const kelvora::CombatLog& log) {
    std::vector<std::string> lines;
    std::string_view rest = log.text();
    while (!rest.empty()) {
        const size_t nl = rest.find('\n');
        lines.push_back(kelvora::stripRichText(rest.substr(0, nl)));
        rest = nl == std::string_view::npos ? std::string_view() : rest.substr(nl + 1);
    }
    return lines;
}

}  // namespace

void collectWarnings() {
    // To be called once: the returned handler is the one onMessage() forwards to, and it must not
    // be onMessage() itself.
    g_previous = qInstallMessageHandler(onMessage);
}

QStringList collectedWarnings() {
    return g_warnings;
}

int ScriptedRun::selfTest() {
    Checks check;
    check(startToMain(*this), "start scene reaches the main screen");
    check(bridge.loadText() == "100%" && bridge.loginText() == "已登录账号",
          "login status and the full loading bar");
    // The rest works on bridge.scene(), which is null after a failed start, so the run ends here.
    if (bridge.state() != "main") {
        return check.finish() + 1;
    }
    kelvora::Scene& scene = *bridge.scene();
    // Checked before closeTutorial() steps the tutorial away.
    check(bridge.tutorial().value("shown").toBool() &&
              showsText(window, textOf(window, "tutorialText")),
          "the main screen's tutorial shows on the first start");
    closeTutorial(*this);

    // 60 game seconds of the real screen against the fight's own state.
    play(*this, 60.0);
    const QObject* warmer = window->findChild<QObject*>("glyphWarmer");
    // A missing warmer counts as 0 parts, and the check below then stops at parts > 0 before it
    // uses the pointer.
    const auto parts = warmer != nullptr ? warmer->property("parts").toList().size() : 0;
    check(
        parts > 0 && warmer->property("finished").toBool() && !warmer->property("visible").toBool(),
        "the glyph warm-up laid out its " + std::to_string(parts) + " font parts and is hidden");
    auto& fight = scene.get<kelvora::Fight>();
    check(textOf(window, "heroHpText") == QString::fromStdString(fight.playerHPText),
          "HP label shows the fight's HP");
    check(!fight.curDiDianText.empty() && shownPlace(window) == plainPlace(fight.curDiDianText),
          "place labels show the fight's place");
    const std::vector<std::string> expected = plainLogLines(fight.combatLog());
    const QStringList shown = bridge.logModel().plainLines();
    // An empty log fails, so two empty lists can't pass as equal. The sizes are compared first,
    // which keeps the index in the loop within both lists.
    bool same = !expected.empty() && static_cast<size_t>(shown.size()) == expected.size();
    for (size_t i = 0; same && i < expected.size(); ++i) {
        same = shown[static_cast<qsizetype>(i)].toStdString() == expected[i];
    }
    check(same, "combat log list holds the fight's log text line by line (" +
                    std::to_string(expected.size()) + " lines)");
    QQuickItem* logView = findItem(window, "combatLog");
    check(logView != nullptr && logView->property("atYEnd").toBool(),
          "combat log is scrolled to the newest line");
    // Each floating text has one item, in the layer that shows it (hidden
    // copies in the other layers were made and laid out on every hit), and
    // an item a slot of that layer, reused by the texts that follow.
    for (int i = 0; i < 120 && bridge.floaterRows().empty(); ++i) {
        play(*this, kFrame);
    }
    // Counts the items of one name in a tree. It is a std::function because the lambda has to call
    // itself.
    const std::function<int(QQuickItem*, const QString&, bool)> made =
        [&](QQuickItem* item, const QString& name, bool shownOnly) {
            // A hidden item ends the count for its whole branch, so with shownOnly just what can
            // be seen is counted.
            if (shownOnly && !item->isVisible()) {
                return 0;
            }
            int n = item->objectName() == name ? 1 : 0;
            for (QQuickItem* child : item->childItems()) {
                n += made(child, name, shownOnly);
            }
            return n;
        };
    const int floating = static_cast<int>(bridge.floaterRows().size());
    // Counts the rows of both models, including those waiting for reuse, so it is compared with
    // the items made and not with those visible.
    const int slots = bridge.stageFloaterModel().count() + bridge.tipFloaterModel().count();
    check(floating > 0 && made(window->contentItem(), "floatingText", true) == floating &&
              made(window->contentItem(), "floatingText", false) == slots &&
              made(window->contentItem(), "dungeonNumber", false) == 0,
          "each floating text is made once (" + std::to_string(floating) + " flying, " +
              std::to_string(slots) + " slots)");

    // The same for the effects' rings, and each effect's motion on the fight
    // screen starts once, as it begins.
    int started = 0;
    const auto counting =
        QObject::connect(&bridge, &GameBridge::effectStarted, [&started] { ++started; });
    // Effects already running have had their start before the counter was connected, so their ids
    // are set aside.
    std::set<uint64_t> earlier;
    std::set<uint64_t> begun;
    for (const auto& e : scene.get<kelvora::TeXiaoManager>().effects()) {
        earlier.insert(e.id);
    }
    // Until a second after the first effect begun here: the window seeds its
    // random numbers from the clock, so not within a fixed time.
    for (int i = 0, left = 60; i < 3600 && left > 0; ++i) {
        play(*this, kFrame);
        for (const auto& e : scene.get<kelvora::TeXiaoManager>().effects()) {
            if (!earlier.contains(e.id)) {
                begun.insert(e.id);
            }
        }
        // Stays at 60 until the first new effect begins, then falls by one a frame, which gives
        // one more second. Without an effect the loop ends after 3600 frames, one game minute.
        left -= begun.empty() ? 0 : 1;
    }
    // Effects that start later must not be counted, and the lambda refers to a local variable, so
    // the connection ends here.
    QObject::disconnect(counting);
    const int rings = bridge.effectsShown();
    check(!begun.empty() && started == static_cast<int>(begun.size()) &&
              made(window->contentItem(), "effectRing", true) == rings &&
              made(window->contentItem(), "effectRing", false) == bridge.effectModel().count(),
          "each effect's ring is made once and its motion starts once (" +
              std::to_string(begun.size()) + " effects, " + std::to_string(started) + " started)");

    // The navigation buttons, pressed on the screen.
    const kelvora::DiTuData& place = kelvora::SavedPlayer(scene).diTuData;
    // place refers to the live save data, so the checks below see what each click changed.
    click(*this, "nav Maps.nextNanDu");
    check(place.curNanDu == 2 && showsText(window, "选择难度2"),
          "升难度 moves to difficulty 2 and shows its tip");
    play(*this, 0.6);
    check(textOf(window, "difficultyText").contains("简单"),
          "the place label names the new difficulty");
    // Two presses are needed: the first goes from difficulty 2 back to 1, and the second is the
    // one refused at the bottom.
    click(*this, "nav Maps.beforeNanDu");
    play(*this, 0.1);
    click(*this, "nav Maps.beforeNanDu");
    check(place.curNanDu == 1 && showsText(window, "最低难度"),
          "降难度 at difficulty 1 stays and shows 最低难度");
    // Read before the click, because it decides what the click may do. Whether floor 1 has been
    // cleared by now depends on the fights so far, so both outcomes have their own expected area
    // and tip.
    const bool cleared = place.mapJiLu.get(1, 1, 1);
    click(*this, "nav Maps.nextProgress");
    check(cleared ? place.curArea == 2 && showsText(window, "前往2层")
                  : place.curArea == 1 && showsText(window, "需通关该层难度1"),
          "下一层 follows the cleared-floor grid and says so");
    play(*this, 0.6);
    check(shownPlace(window) == plainPlace(fight.curDiDianText) &&
              shownPlace(window).startsWith(cleared ? "初始之塔2层" : "初始之塔1层"),
          "the place label follows the move");

    // The tabs, pressed on the screen: away from the fight the death sound is muted.
    auto& sound = scene.get<kelvora::SoundManager>();
    // A panel's first opening starts its tutorial, which points into the panel.
    click(*this, "tab2");
    check(sound.sourceMuted(kelvora::AudioSource::Death) && bridge.currentTab() == 2,
          "tab 2 mutes the death sound");
    play(*this, 0.6);
    // Gives the object name of the control the overlay points at, or an empty string while there
    // is no overlay or no control.
    const auto pointedAt = [this] {
        QQuickItem* overlay = findItem(window, "tutorialOverlay");
        auto* control =
            overlay == nullptr ? nullptr : overlay->property("control").value<QQuickItem*>();
        return control == nullptr ? QString() : control->objectName();
    };
    // The step's control is the bag's grid, which shows two drawn frames
    // after the panel: a fast build plays 0.6 s of game time within one.
    ui::playUntil(bridge, [&] { return !pointedAt().isEmpty(); });
    const QVariantMap tutorial = bridge.tutorial();
    check(tutorial.value("module").toString() == "背包界面教程" &&
              pointedAt() == tutorial.value("anchor").toString() && !pointedAt().isEmpty(),
          "the bag's tutorial rings its step's control (" + pointedAt().toStdString() + ")");
    click(*this, "tutorialNext");
    play(*this, 0.2);
    // Steps count from 0, so next gives 1 and previous goes back to 0.
    const int afterNext = bridge.tutorial().value("step").toInt();
    click(*this, "tutorialPrevious");
    play(*this, 0.2);
    check(afterNext == 1 && bridge.tutorial().value("step").toInt() == 0,
          "the tutorial's next and previous buttons step forward and back");
    closeTutorial(*this);
    click(*this, "tab4");
    check(sound.sourceMuted(kelvora::AudioSource::Death) && bridge.currentTab() == 4,
          "tab 4 keeps it muted");
    play(*this, 0.6);
    closeTutorial(*this);
    click(*this, "tab1");
    check(!sound.sourceMuted(kelvora::AudioSource::Death) && bridge.currentTab() == 1,
          "tab 1 unmutes it");
    play(*this, 0.6);
    // What reaches the speaker: deaths are heard on the fight tab only. The
    // window seeds its random numbers from the clock, so a wave may take
    // longer than 20 s: each side plays until a wave is won (at most three
    // game minutes).
    const auto deathsHeardUntilWon = [this, &fight] {
        // The starting counts are taken at each call, so sounds and victories from earlier steps
        // don't enter the result.
        const int before = bridge.sounds().played("monsterDead");
        const int64_t won = fight.victories;
        // Advances one game second at a time and gives up after 180, so a fight that isn't won
        // can't hold up the run.
        for (int second = 0; second < 180 && fight.victories == won; ++second) {
            play(*this, 1.0);
        }
        return std::pair{bridge.sounds().played("monsterDead") - before, fight.victories - won};
    };
    click(*this, "tab3");
    play(*this, 0.6);
    closeTutorial(*this);
    const auto [awayHeard, awayWon] = deathsHeardUntilWon();
    click(*this, "tab1");
    const auto [homeHeard, homeWon] = deathsHeardUntilWon();
    // A victory is required on both sides: silence on tab 3 would prove nothing if no monster had
    // died there.
    check(awayWon > 0 && awayHeard == 0 && homeWon > 0 && homeHeard > 0,
          "monster deaths are silent on tab 3 (" + std::to_string(awayWon) +
              " victories) and heard on tab 1 (" + std::to_string(homeHeard) + " deaths)");

    // The next wave fills the cards the last one left, in the fight's order
    // (after the checks that count the fight's victories: the wait moves it on).
    std::function<void(QQuickItem*, QList<QPointer<QQuickItem>>&)> cardsIn =
        [&](QQuickItem* item, QList<QPointer<QQuickItem>>& cards) {
            if (item->objectName() == "monsterCard") {
                cards.append(item);
            }
            for (QQuickItem* child : item->childItems()) {
                cardsIn(child, cards);
            }
        };
    // A QPointer turns null when its item is destroyed, which is how a card that was thrown away
    // and made again is noticed.
    QList<QPointer<QQuickItem>> cardsBefore, cardsAfter;
    cardsIn(window->contentItem(), cardsBefore);
    const int64_t wavesWon = fight.victories;
    // Waiting for the victory alone is not enough, since the list of monsters can be empty until
    // the next wave arrives.
    for (int i = 0; i < 3600 && (fight.victories == wavesWon || fight.monsters.empty()); ++i) {
        play(*this, kFrame);
    }
    cardsIn(window->contentItem(), cardsAfter);
    QStringList cardNames, fightNames;
    // Starts false when there were no cards before, as nothing could then have been reused.
    bool kept = !cardsBefore.isEmpty();
    for (const auto& card : cardsAfter) {
        // Cards may stay in the tree unseen, so only the visible ones are compared with the
        // fight's monsters, in tree order.
        if (card->isVisible()) {
            cardNames.append(card->property("name").toString());
        }
        // New cards are allowed only if the number grew: from 3 to 5 two may be new, but with 5
        // before and 5 after each must be an old one.
        kept = kept && (cardsBefore.contains(card) || cardsBefore.size() < cardsAfter.size());
    }
    for (const auto& card : cardsBefore) {
        kept = kept && !card.isNull();
    }
    for (const auto& m : fight.monsters) {
        fightNames.append(QString::fromStdString(m->name()));
    }
    check(fight.victories > wavesWon && !fightNames.isEmpty() && cardNames == fightNames && kept,
          "a new wave fills the last wave's cards (" + std::to_string(cardsBefore.size()) +
              " before, " + std::to_string(fightNames.size()) + " now)");

    // The nickname editor, typed into: lengths count UTF-16 units.
    bridge.openPanel("GeRenXinXi");
    play(*this, 0.6);
    click(*this, "renameButton");
    play(*this, 0.6);
    // A name to type and whether the game is expected to accept it.
    struct NameCase {
        QString text;
        bool taken;
    };
    const std::vector<NameCase> names = {
        {QString::fromUtf8("七个字的名字啊"), true},
        {QString::fromUtf8("八个字的名字啊啊"), false},
        {QString::fromUtf8("勇者\U0001F525一号二"), true},     // 7 units, 6 characters
        {QString::fromUtf8("勇者\U0001F525一号二三"), false},  // 8 units, 7 characters
        {QString(), false},
    };
    for (const NameCase& c : names) {
        // Kept so that a refused name can be shown to have left the saved one as it was.
        const std::string before = kelvora::SavedPlayer(scene).name;
        // The editor may have closed after the last name, so it is opened again when its input is
        // not on the screen.
        if (findItem(window, "nickInput") == nullptr) {
            click(*this, "renameButton");
            play(*this, 0.6);
        }
        QQuickItem* input = findItem(window, "nickInput");
        if (input != nullptr) {
            input->setProperty("text", c.text);
        }
        click(*this, "nickConfirm");
        play(*this, 0.3);
        const std::string now = kelvora::SavedPlayer(scene).name;
        // An accepted name must reach both the save and the profile label; a refused one must
        // leave the save alone and show the message.
        const bool ok = c.taken
                            ? now == c.text.toStdString() && textOf(window, "profileName") == c.text
                            : now == before && showsText(window, "昵称需1-7位");
        check(input != nullptr && ok, "nickname \"" + c.text.toStdString() + "\" " +
                                          (c.taken ? "is taken" : "is refused with 昵称需1-7位"));
        play(*this, 0.6);
    }
    bridge.press("UIQieHuan.CloseOtherUI", {"1"});
    play(*this, 0.6);

    // The about box credits the pictures' authors and licence. The settings
    // open through presses of one input, the first refused: the next still
    // runs and shows, and the refusal is reported.
    const bool allTaken =
        bridge.pressAll({QVariantList{"No.SuchAction", QStringList{}},
                         QVariantList{"Const.PlayOpenAnimation", QStringList{"SheZhi"}}});
    check(!allTaken && bridge.shownPanels().value("SheZhi").toMap().value("shown").toBool(),
          "presses of one input run in order, a refused one reported, the screen refreshed once");
    play(*this, 0.6);
    click(*this, "aboutButton");
    play(*this, 0.6);
    QQuickItem* credits = findItem(window, "aboutCredits");
    // The text is read from the first child of the view's contentItem. A view that is missing or
    // has no children gives an empty string, which fails the check below.
    const QString creditText = credits == nullptr || credits->childItems().isEmpty()
                                   ? QString()
                                   : credits->property("contentItem")
                                         .value<QQuickItem*>()
                                         ->childItems()
                                         .value(0)
                                         ->property("text")
                                         .toString();
    check(creditText.contains("CC BY 3.0") && creditText.contains("Game Icons"),
          "the about box credits the icon set and its licence");
    click(*this, "tab1");
    play(*this, 0.6);
    check(!bridge.shownPanels().value("GuanYu").toMap().value("shown").toBool(),
          "leaving the settings closes the about box with them");

    // Every QML file of the window loads on its own without a warning.
    auto* holder = new QQuickItem(window->contentItem());
    // The size of the window's logical canvas, so files that fill their parent get real
    // dimensions. The holder is hidden to keep them off the screen.
    holder->setSize(QSizeF(540, 960));
    holder->setVisible(false);
    QDirIterator files(":/Kelvora/qml", {"*.qml"}, QDir::Files, QDirIterator::Subdirectories);
    int loaded = 0;
    while (files.hasNext()) {
        const QString file = files.next();
        const qsizetype before = g_warnings.size();
        QQmlComponent component(&engine, QUrl("qrc" + file));
        QObject* object =
            file.endsWith("/Main.qml")
                ? nullptr  // the window itself, already shown
                : component.createWithInitialProperties({{"parent", QVariant::fromValue(holder)}});
        // Two frames give bindings and delayed work the time to raise a warning before the sizes
        // are compared.
        play(*this, kFrame * 2);
        const bool ok = component.isReady() && (object != nullptr || file.endsWith("/Main.qml")) &&
                        g_warnings.size() == before;
        if (!ok) {
            // Only failures are reported one by one; a clean pass adds the single check after the
            // loop.
            check(false, "QML file loads without a warning: " + file.toStdString() + " " +
                             component.errorString().toStdString());
        }
        // Deleted before the next file loads, so the files don't pile up under the holder. For
        // Main.qml the pointer is null and this does nothing.
        delete object;
        ++loaded;
    }
    delete holder;
    // Guards against a resource path that matches no files, where the loop would pass without
    // testing anything.
    check(loaded > 0, "every QML file of the window loads (" + std::to_string(loaded) + " files)");

    // A busy fight fills the log past 15000 characters: the fight empties its
    // text and the list follows it.
    kelvora::PlayerData& base = kelvora::SavedPlayer(scene).playerData;
    base.maxHP = base.HP = 5e6F;
    // Starting from difficulty 1, seven presses lead to 8 if none is refused.
    for (int i = 0; i < 7; ++i) {
        bridge.press("Maps.nextNanDu");
    }
    bool emptied = false;
    size_t longest = 0;
    // At most 12000 frames, or 200 game seconds. A text shorter after a frame than before it means
    // the fight has emptied its log.
    for (int i = 0; i < 12000 && !emptied; ++i) {
        const size_t before = fight.combatLog().length();
        // Taken before the frame, so the length just before the emptying is kept. If 15020 falls
        // to 80, longest is 15020 and the check on 15000 holds.
        longest = std::max(longest, before);
        play(*this, kFrame);
        emptied = fight.combatLog().length() < before;
    }
    // Lets new lines arrive, so the comparison covers lines written after the emptying as well as
    // the emptying itself.
    play(*this, 2.0);
    const std::vector<std::string> afterClear = plainLogLines(fight.combatLog());
    const QStringList shownAfter = bridge.logModel().plainLines();
    bool follows =
        emptied && longest > 15000 && static_cast<size_t>(shownAfter.size()) == afterClear.size();
    for (size_t i = 0; follows && i < afterClear.size(); ++i) {
        follows = shownAfter[static_cast<qsizetype>(i)].toStdString() == afterClear[i];
    }
    check(follows, "past 15000 characters the log empties and the list keeps only the " +
                       std::to_string(afterClear.size()) + " lines written since");

    // What closing the window writes: the save on disk holds the last change
    // by the time the final save returns.
    const QString lastName = QString::fromUtf8("终局存档");
    // Four characters, within the 1 to 7 allowed, and different from the names tried above, so
    // finding it on disk shows that this last change was written.
    bridge.renameHero(lastName);
    bridge.finalSave();
    std::string onDisk;
    // A save that can't be read leaves onDisk empty, so the check below fails and the run still
    // reaches its end.
    try {
        const kelvora::SystemData saved = kelvora::decodeSaveFile(
            kelvora::readWholeFile(scene.host().dataDir() / "myData.kelvora"));
        onDisk = saved.playerSaveDataList.at(0).name;
    } catch (const std::exception& e) {
        std::cout << "  the save could not be read: " << e.what() << '\n';
    }
    check(onDisk == lastName.toStdString(), "the final save is on disk when it returns");

    // Comes last, so it covers the whole run, including the loading of the QML files.
    check(g_warnings.isEmpty(), "no Qt warnings");
    for (const auto& w : g_warnings) {
        std::cout << "  warning: " << w.toStdString() << '\n';
    }
    return check.finish();
}

// Expects a bridge whose load is bound to fail; a start that succeeds fails the first check.
int ScriptedRun::expectErrorScreen() {
    Checks check;
    ui::playPastStart(bridge);
    check(bridge.state() == "error", "a start that cannot load ends on the error screen");
    check(!bridge.errorText().isEmpty() && textOf(window, "errorText") == bridge.errorText(),
          "the error screen shows the reason: " + bridge.errorText().toStdString());
    check(g_warnings.isEmpty(), "no Qt warnings");
    return check.finish();
}

int ScriptedRun::screenshots(const QString& dir) {
    QDir().mkpath(dir);
    while (bridge.state() == "start" && bridge.loadText() != "50%") {
        play(*this, kFrame);
    }
    shoot(*this, dir, "01-start");
    // A failed start still leaves a picture of the error screen and returns 1.
    if (!startToMain(*this)) {
        shoot(*this, dir, "00-error");
        return 1;
    }
    kelvora::Scene& scene = *bridge.scene();
    play(*this, 1.0);
    shoot(*this, dir, "08-tutorial");
    closeTutorial(*this);

    // Difficulty 2 on the first floor, caught while both sides are hurt.
    play(*this, 20.0);
    bridge.press("Maps.nextNanDu");
    auto& fight = scene.get<kelvora::Fight>();
    // True when at least two monsters are in the fight, one of them is hurt but alive, and the
    // hero is between 30% and 90% of full health: with 100 maxHP, above 30 and below 90.
    const auto midFight = [&fight] {
        const kelvora::PlayerData& hero = fight.player->playerData;
        const bool monstersHurt =
            std::any_of(fight.monsters.begin(), fight.monsters.end(), [](const auto& m) {
                return m->monsterData.HP > 0 && m->monsterData.HP < m->monsterData.maxHP;
            });
        return fight.fighting && fight.monsters.size() >= 2 && monstersHurt &&
               hero.HP < hero.maxHP * 0.9F && hero.HP > hero.maxHP * 0.3F;
    };
    // After 3600 frames the picture is taken of whatever is on the screen, so the set of files
    // stays complete.
    for (int i = 0; i < 3600 && !midFight(); ++i) {
        play(*this, kFrame);
    }
    play(*this, kFrame * 6);
    shoot(*this, dir, "02-main-fight");

    // Three monster talents on the hero at the start of an easy encounter,
    // and one stacking buff of its own.
    bridge.press("Maps.beforeNanDu");
    // Waits for the running encounter to end, and the next loop for a new one to begin, so the
    // buffs land on a hero at the start of a fight.
    for (int i = 0; i < 600 && fight.fighting; ++i) {
        play(*this, kFrame);
    }
    for (int i = 0; i < 600 && !fight.fighting; ++i) {
        play(*this, kFrame);
    }
    auto& buffs = scene.get<kelvora::BuffManager>();
    const kelvora::SceneObjectPtr from = fight.monsters.front();
    // The buffs are spaced out so that they differ in age: at the picture the first has run for
    // 2.7 s, the second for 1.1 s and the last two for 0.3 s.
    buffs.AddBuff<kelvora::Buff21006>(fight.player, from, from->name(), 0, 1);
    play(*this, 1.6);
    buffs.AddBuff<kelvora::Buff21007>(fight.player, from, from->name(), 0, 1);
    play(*this, 0.8);
    buffs.AddBuff<kelvora::Buff21008>(fight.player, from, from->name(), 0, 1);
    buffs.AddBuff<kelvora::Buff002>(fight.player, fight.player, fight.player->name(), 0, 3);
    play(*this, 0.3);
    shoot(*this, dir, "03-buff-row");

    // The difficulty is back at 1 from the press before the buffs, so this one can't go lower and
    // brings up the tip.
    bridge.press("Maps.beforeNanDu");
    play(*this, 0.3);
    shoot(*this, dir, "04-tip");

    // Three hours away, as a return from the background measures them: the
    // welcome card, then the stored fights paid out at the next victory.
    kelvora::SavedPlayer(scene).logoutTime = scene.host().localNow().addSeconds(-3 * 3600 - 420);
    play(*this, 1.5);  // the last tip has gone
    // The logout time now lies 10800 + 420 = 11220 s back, three hours and seven minutes, and this
    // call measures the absence from it.
    scene.get<kelvora::CalculateOfflineEarnings>().CalOfflineTimeGet();
    play(*this, 0.7);
    shoot(*this, dir, "05a-welcome-back");
    bridge.press("CalculateOfflineEarnings.CloseWelcome");
    bridge.press("Fight.liXianToggle", {"on"});
    // Plays until the summary panel reports itself visible, for at most 3600 frames, since it
    // depends on a victory in the fight.
    for (int i = 0; i < 3600 && !bridge.panel("LiXianShouYi").toMap().value("visible").toBool();
         ++i) {
        play(*this, kFrame);
    }
    play(*this, 0.7);
    shoot(*this, dir, "05-offline-summary");
    bridge.press("CalculateOfflineEarnings.CloseSummary");
    bridge.press("UIQieHuan.CloseOtherUI", {"1"});
    play(*this, 0.7);

    bridge.openPanel("SheZhi");
    bridge.press("Setting.refreshSetting");
    play(*this, 0.7);
    shoot(*this, dir, "06-settings");
    bridge.openPanel("GuanYu");
    play(*this, 0.7);
    shoot(*this, dir, "09-about");
    bridge.closePanel("GuanYu");
    // The save-code window: a code to copy, then the same code waiting for
    // the import to be confirmed.
    bridge.openPanel("CunDangMa");
    bridge.press("CunDangMa.DaoChu");
    play(*this, 0.7);
    shoot(*this, dir, "11-save-code");
    // Read from the panel after the export, so the import below gets a code made from this very
    // save.
    const QString code = bridge.panel("CunDangMa").toMap().value("code").toString();
    bridge.press("CunDangMa.DaoRu", {code});
    play(*this, 0.7);
    shoot(*this, dir, "12-save-code-confirm");
    bridge.press("CunDangMa.QuXiao");
    bridge.press("UIQieHuan.CloseOtherUI", {"1"});
    // A write that fails (a folder where the temporary file goes) leaves the
    // notice up until the next write succeeds.
    {
        kelvora::PlayerSaveProgress& saver = scene.get<kelvora::PlayerSaveProgress>();
        const std::filesystem::path blocker = saver.files().temp;
        // A folder with the temporary file's name makes opening that file for writing fail.
        std::filesystem::create_directory(blocker);
        saver.UpdateSaveData();
        // Waits for the write to end, so its failure is known before the frames that lead to the
        // picture.
        scene.finishBackgroundWork();
        play(*this, 0.7);
        shoot(*this, dir, "13-save-notice");
        // The folder has to go before the second save, which can then succeed and take the notice
        // down ahead of the next pictures.
        std::filesystem::remove(blocker);
        saver.UpdateSaveData();
        scene.finishBackgroundWork();
        play(*this, 0.7);
    }
    bridge.openPanel("GeRenXinXi");
    play(*this, 0.7);
    shoot(*this, dir, "07-profile");
    // A panel's own tutorial, pointing into the panel.
    bridge.press("UIQieHuan.CloseOtherUI", {"1"});
    click(*this, "tab2");
    play(*this, 0.8);
    shoot(*this, dir, "10-tutorial-bag");
    closeTutorial(*this);
    bridge.press("UIQieHuan.CloseOtherUI", {"1"});
    play(*this, 0.7);
    // The collection, dungeon and shop panels over a mid-game save.
    shootPanelsB(*this, dir);
    // The bag, forge, attribute and function-menu panels (a*.png).
    panels_a::screenshots(app, bridge, window, dir);
    // Pictures are not judged here; a Qt warning during the run is what makes the result 1.
    return g_warnings.isEmpty() ? 0 : 1;
}

int ScriptedRun::measureFrames() {
    if (!startToMain(*this)) {
        std::cerr << "the game did not start\n";
        return 1;
    }
    closeTutorial(*this);
    // A hero who outlasts a full group of eight, so all of them keep hitting
    // and dying for the whole minute.
    kelvora::PlayerData& base = kelvora::SavedPlayer(*bridge.scene()).playerData;
    base.maxHP = base.HP = 5e6F;
    for (int i = 0; i < 7; ++i) {
        bridge.press("Maps.nextNanDu");
    }
    // Two seconds played before the recorder exists keep the change of difficulty out of the
    // figures.
    play(*this, 2.0);
    int rendered = 0;
    // A direct connection counts at the moment the signal is sent, without an event having to be
    // handled first.
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window, [&rendered] { ++rendered; },
        Qt::DirectConnection);
    ui::FrameRecorder recorder(bridge, window);
    // One minute in steps of 1/60 s is 3600 frames; rounding keeps a quotient just below that from
    // being cut to 3599.
    const int frames = static_cast<int>(std::lround(60.0 / kFrame));
    for (int i = 0; i < frames; ++i) {
        recorder.frame();
    }
    const auto f = recorder.figures();
    // Frames stepped and frames drawn are printed side by side, because a step of the game need
    // not lead to a drawn frame.
    std::printf(
        "difficulty %d, %zu frames of 1/60 s paced in real time (%d rendered)\n"
        "frame cost, main thread CPU:  p50 %.3f ms  p99 %.3f ms  max %.3f ms\n"
        "  without drawing:            p50 %.3f ms  p99 %.3f ms  max %.3f ms\n"
        "  of which game and bridge:   p50 %.3f ms  p99 %.3f ms\n"
        "frame cost, wall clock:       p50 %.3f ms  p99 %.3f ms  max %.3f ms\n"
        "one frame at 60 Hz: 16.7 ms\n",
        kelvora::SavedPlayer(*bridge.scene()).diTuData.curNanDu, f.frames, rendered, f.cpu50,
        f.cpu99, f.cpuMax, f.ui50, f.ui99, f.uiMax, f.game50, f.game99, f.wall50, f.wall99,
        f.wallMax);
    return 0;
}
