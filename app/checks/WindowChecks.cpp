#include "WindowChecks.h"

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

#include "BridgeProbe.h"
#include "GameBridge.h"
#include "ScriptedRun.h"
#include "UiDriver.h"
#include "attributes/SavedPlayer.h"
#include "buffs/BuffManager.h"
#include "buffs/StackBuffs.h"
#include "buffs/TalentBuffs.h"
#include "collectionEconomyRuns.h"
#include "combat/Fight.h"
#include "core/save/PlayerSaveProgress.h"
#include "feedback/effects/TeXiaoManager.h"
#include "feedback/tutorial/TutorialManager.h"
#include "itemsSelfTest.h"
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

bool startToMain(ScriptedRun& run) {
    ui::playPastStart(run.bridge);
    return run.bridge.start()->state() == GameStart::State::Main;
}

// The place as the two labels show it, tags and all stripped, one line each.
QString shownPlace(QQuickWindow* window) {
    QStringList lines;
    for (const char* name : {"placeText", "difficultyText"}) {
        const QString html = textOf(window, name);
        if (!html.isEmpty()) {
            lines.append(QTextDocumentFragment::fromHtml(html).toPlainText());
        }
    }
    return lines.join('\n');
}

QString plainPlace(const std::string& place) {
    QStringList lines;
    for (const QString& line : QString::fromStdString(place).split('\n')) {
        lines.append(QString::fromStdString(kelvora::stripRichText(line.toStdString())));
    }
    return lines.join('\n');
}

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

int windowSelfTest(ScriptedRun& run) {
    GameBridge& bridge = run.bridge;
    QQuickWindow* window = run.window;
    QQmlEngine& engine = run.engine;
    Checks check;
    // The start, its login and tutorial, the HP label and the tabs' sound:
    // scripts/main_screen.window; the final save: scripts/final_save.window.
    if (!startToMain(run)) {
        check(false, "start scene reaches the main screen");
        return check.finish() + 1;
    }
    kelvora::Scene& scene = *BridgeProbe::scene(bridge);
    ui::closeTutorial(bridge);

    // 60 game seconds of the real screen against the fight's own state.
    play(run, 60.0);
    const QObject* warmer = window->findChild<QObject*>("glyphWarmer");
    const auto parts = warmer != nullptr ? warmer->property("parts").toList().size() : 0;
    check(
        parts > 0 && warmer->property("finished").toBool() && !warmer->property("visible").toBool(),
        "the glyph warm-up laid out its " + std::to_string(parts) + " font parts and is hidden");
    auto& fight = scene.get<kelvora::Fight>();
    check(!fight.curDiDianText.empty() && shownPlace(window) == plainPlace(fight.curDiDianText),
          "place labels show the fight's place");
    const std::vector<std::string> expected = plainLogLines(fight.combatLog());
    const QStringList shown = bridge.fight()->logModel().plainLines();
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
    for (int i = 0; i < 120 && bridge.floats()->shownTexts().empty(); ++i) {
        play(run, kFrame);
    }
    const std::function<int(QQuickItem*, const QString&, bool)> made =
        [&](QQuickItem* item, const QString& name, bool shownOnly) {
            if (shownOnly && !item->isVisible()) {
                return 0;
            }
            int n = item->objectName() == name ? 1 : 0;
            for (QQuickItem* child : item->childItems()) {
                n += made(child, name, shownOnly);
            }
            return n;
        };
    const int floating = static_cast<int>(bridge.floats()->shownTexts().size());
    const int slots = bridge.floats()->textSlots();
    const auto texts = [&](bool shownOnly) {
        return made(window->contentItem(), "floatingText", shownOnly) +
               made(window->contentItem(), "floatingTip", shownOnly);
    };
    check(floating > 0 && texts(true) == floating && texts(false) == slots &&
              made(window->contentItem(), "dungeonNumber", false) == 0,
          "each floating text is made once (" + std::to_string(floating) + " flying, " +
              std::to_string(slots) + " slots)");

    // The same for the effects' rings, and each effect's motion on the fight
    // screen starts once, as it begins.
    int started = 0;
    const auto counting =
        QObject::connect(bridge.floats(), &FloatLayers::effectStarted, [&started] { ++started; });
    std::set<uint64_t> earlier;
    std::set<uint64_t> begun;
    for (const auto& e : scene.get<kelvora::TeXiaoManager>().effects()) {
        earlier.insert(e.id);
    }
    // Until a second after the first effect begun here: the window seeds its
    // random numbers from the clock, so not within a fixed time.
    for (int i = 0, left = 60; i < 3600 && left > 0; ++i) {
        play(run, kFrame);
        for (const auto& e : scene.get<kelvora::TeXiaoManager>().effects()) {
            if (!earlier.contains(e.id)) {
                begun.insert(e.id);
            }
        }
        left -= begun.empty() ? 0 : 1;
    }
    QObject::disconnect(counting);
    const int rings = bridge.floats()->effectsShown();
    check(!begun.empty() && started == static_cast<int>(begun.size()) &&
              made(window->contentItem(), "effectRing", true) == rings &&
              made(window->contentItem(), "effectRing", false) == bridge.floats()->effectSlots(),
          "each effect's ring is made once and its motion starts once (" +
              std::to_string(begun.size()) + " effects, " + std::to_string(started) + " started)");

    // After a minute of play the next floor is usually open: the refusal
    // before any victory is scripts/navigation.window's.
    const kelvora::DiTuData& place = kelvora::SavedPlayer(scene).diTuData;
    const bool cleared = place.mapJiLu.get(1, 1, 1);
    click(run, "nav Maps.nextProgress");
    check(cleared ? place.curArea == 2 && showsText(window, "前往2层")
                  : place.curArea == 1 && showsText(window, "需通关该层难度1"),
          "下一层 follows the cleared-floor grid and says so");
    play(run, 0.6);
    check(shownPlace(window) == plainPlace(fight.curDiDianText) &&
              shownPlace(window).startsWith(cleared ? "初始之塔2层" : "初始之塔1层"),
          "the place label follows the move");

    // What reaches the speaker: deaths are heard on the fight tab only. The
    // window seeds its random numbers from the clock, so a wave may take
    // longer than 20 s: each side plays until a wave is won (at most three
    // game minutes).
    const auto deathsHeardUntilWon = [&] {
        const int before = BridgeProbe::sounds(bridge).played("monsterDead");
        const int64_t won = fight.victories;
        for (int second = 0; second < 180 && fight.victories == won; ++second) {
            play(run, 1.0);
        }
        return std::pair{BridgeProbe::sounds(bridge).played("monsterDead") - before,
                         fight.victories - won};
    };
    click(run, "tab3");
    play(run, 0.6);
    ui::closeTutorial(bridge);
    const auto [awayHeard, awayWon] = deathsHeardUntilWon();
    click(run, "tab1");
    const auto [homeHeard, homeWon] = deathsHeardUntilWon();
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
    QList<QPointer<QQuickItem>> cardsBefore, cardsAfter;
    cardsIn(window->contentItem(), cardsBefore);
    const int64_t wavesWon = fight.victories;
    for (int i = 0; i < 3600 && (fight.victories == wavesWon || fight.monsters.empty()); ++i) {
        play(run, kFrame);
    }
    cardsIn(window->contentItem(), cardsAfter);
    QStringList cardNames, fightNames;
    bool kept = !cardsBefore.isEmpty();
    for (const auto& card : cardsAfter) {
        if (card->isVisible()) {
            cardNames.append(card->property("name").toString());
        }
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

    // The nickname editor: scripts/nickname.window.
    ui::backToFight(bridge);
    play(run, 0.6);

    // The about box credits the pictures' authors and licence. The settings
    // open through presses of one input, the first refused: the next still
    // runs and shows, and the refusal is reported.
    const bool allTaken = bridge.actions()->pressAll(
        {QVariantList{"No.SuchAction", QStringList{}},
         QVariantList{"Const.PlayOpenAnimation", QStringList{"SheZhi"}}});
    check(!allTaken && bridge.panels()->shown().value("SheZhi").toMap().value("shown").toBool(),
          "presses of one input run in order, a refused one reported, the screen refreshed once");
    play(run, 0.6);
    click(run, "aboutButton");
    play(run, 0.6);
    QQuickItem* credits = findItem(window, "aboutCredits");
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
    // Leaving the settings closes the about box: scripts/about_box.window.
    click(run, "tab1");
    play(run, 0.6);

    // Every QML file of the window loads on its own without a warning.
    auto* holder = new QQuickItem(window->contentItem());
    holder->setSize(QSizeF(540, 960));
    holder->setVisible(false);
    QDirIterator files(":/Kelvora/qml", {"*.qml"}, QDir::Files, QDirIterator::Subdirectories);
    int loaded = 0;
    while (files.hasNext()) {
        const QString file = files.next();
        const qsizetype before = collectedWarnings().size();
        QQmlComponent component(&engine, QUrl("qrc" + file));
        QObject* object =
            file.endsWith("/Main.qml")
                ? nullptr  // the window itself, already shown
                : component.createWithInitialProperties({{"parent", QVariant::fromValue(holder)}});
        play(run, kFrame * 2);
        const bool ok = component.isReady() && (object != nullptr || file.endsWith("/Main.qml")) &&
                        collectedWarnings().size() == before;
        if (!ok) {
            check(false, "QML file loads without a warning: " + file.toStdString() + " " +
                             component.errorString().toStdString());
        }
        delete object;
        ++loaded;
    }
    delete holder;
    check(loaded > 0, "every QML file of the window loads (" + std::to_string(loaded) + " files)");

    // A busy fight fills the log past 15000 characters: the fight empties its
    // text and the list follows it.
    kelvora::PlayerData& base = kelvora::SavedPlayer(scene).playerData;
    base.maxHP = base.HP = 5e6F;
    for (int i = 0; i < 7; ++i) {
        bridge.actions()->press("Maps.nextNanDu");
    }
    bool emptied = false;
    size_t longest = 0;
    for (int i = 0; i < 12000 && !emptied; ++i) {
        const size_t before = fight.combatLog().length();
        longest = std::max(longest, before);
        play(run, kFrame);
        emptied = fight.combatLog().length() < before;
    }
    play(run, 2.0);
    const std::vector<std::string> afterClear = plainLogLines(fight.combatLog());
    const QStringList shownAfter = bridge.fight()->logModel().plainLines();
    bool follows =
        emptied && longest > 15000 && static_cast<size_t>(shownAfter.size()) == afterClear.size();
    for (size_t i = 0; follows && i < afterClear.size(); ++i) {
        follows = shownAfter[static_cast<qsizetype>(i)].toStdString() == afterClear[i];
    }
    check(follows, "past 15000 characters the log empties and the list keeps only the " +
                       std::to_string(afterClear.size()) + " lines written since");

    check(collectedWarnings().isEmpty(), "no Qt warnings");
    for (const auto& w : collectedWarnings()) {
        std::cout << "  warning: " << w.toStdString() << '\n';
    }
    return check.finish();
}
