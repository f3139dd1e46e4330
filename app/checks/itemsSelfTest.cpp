/*
 * Plays the running game's bag, forge, function menu and attribute panels through clicks and named
 * actions, then compares the labels on screen with the bridge's panel data and the player's save.
 * selfTest starts one mid-game save and runs its checks on it in a fixed order, so what one check
 * leaves behind, such as an open detail view or a changed level, is the next one's starting point.
 * The helpers at the top find items, read labels as plain text and let game time pass, because
 * panels, cells and tips appear only after some frames. screenshots starts the same kind of save,
 * marks the tutorials as seen and writes a numbered picture of each state instead of checking it.
 */
#include "itemsSelfTest.h"

#include <time.h>
#include <QDir>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTextDocumentFragment>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "BridgeProbe.h"
#include "GameBridge.h"
#include "MidGame.h"
#include "ScriptedRun.h"
#include "UiDriver.h"
#include "attributes/PlayerAllAttribute.h"
#include "attributes/SavedPlayer.h"
#include "combat/Fight.h"
#include "combat/Rewards.h"
#include "feedback/FeatureContext.h"
#include "feedback/tutorial/TutorialManager.h"
#include "items/CaiLiao.h"
#include "items/DiaoLuoZhuangBei.h"
#include "items/Equi.h"
#include "shell/console/CombatLogLines.h"

namespace panels_a {

namespace {

using ui::Checks;
using ui::kFrame;
using ui::threadCpuMs;

QQuickItem* findItem(QQuickWindow* window, const QString& name) {
    return ui::shown(window, name);
}

// What every step needs, passed by reference. Scene and player are looked up anew on each call,
// and player() gives a mutable reference to the live save: a check that writes through it changes
// the running game, and later checks see the change.
struct Run {
    QGuiApplication& app;
    GameBridge& bridge;
    QQuickWindow* window;

    void play(double seconds) { ui::play(bridge, seconds); }
    kelvora::Scene& scene() { return *BridgeProbe::scene(bridge); }
    kelvora::PlayerSaveData& player() { return kelvora::SavedPlayer(scene()); }
};

bool clickItem(Run& run, QQuickItem* item) {
    return ui::clickItem(run.window, item);
}
// The steps below drop the result of a click, so a click that misses its target shows up only as a
// failure of the checks that follow it.
bool click(Run& run, const QString& name) {
    return ui::click(run.window, name);
}
// A click and the frames its answer (a tip, a closed window) takes.
void answer(Run& run, const QString& name) {
    click(run, name);
    // Enough for a tip; callers that wait for a window to open or close play another 0.6 to 0.7 s
    // before they look or click again.
    run.play(0.1);
}
bool shoot(Run& run, const QString& dir, const QString& name) {
    return ui::shoot(run.window, dir, name);
}

// Empty when no tutorial is running. Checks rely on both answers: a name on a panel's first
// opening, and empty where no tutorial may come.
std::string tutorialModule(Run& run) {
    const auto* module = run.scene().get<kelvora::TutorialManager>().currentModule();
    return module == nullptr ? std::string() : module->moduleName;
}

// A label's text as the player reads it: tags gone, line breaks as "\n".
QString shownText(QQuickItem* item) {
    if (item == nullptr) {
        // A marker instead of an empty string: view() yields empty text for a key that is absent,
        // and an absent label must not compare equal to that.
        return QStringLiteral("<missing>");
    }
    QString text = item->property("text").toString();
    // Plain text skips the HTML parser, which would fold its line breaks and repeated spaces into
    // single spaces.
    if (Qt::mightBeRichText(text)) {
        text = QTextDocumentFragment::fromHtml(text).toPlainText();
    }
    // The Unicode line separator and the no-break space look like ordinary breaks and spaces to a
    // reader but would make a comparison with game text fail.
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    text.replace(QChar::Nbsp, QLatin1Char(' '));
    return text.trimmed();
}

QString shown(Run& run, const QString& name) {
    return shownText(findItem(run.window, name));
}

// A game text with its tags stripped, as a label shows it.
QString plain(const QVariant& text) {
    QStringList lines;
    // Stripped one line at a time and joined again, so the line breaks stay whatever the stripping
    // does inside a line. The trim at the end matches the one in shownText, so both sides of a
    // comparison lose the same outer blanks.
    for (const QString& line : text.toString().split('\n')) {
        lines.append(QString::fromStdString(kelvora::stripRichText(line.toStdString())));
    }
    return lines.join('\n').trimmed();
}

// The delegate of a grid's row, scrolled into view first.
QQuickItem* gridCell(Run& run, const QString& grid, int index) {
    QQuickItem* view = findItem(run.window, grid);
    if (view == nullptr) {
        return nullptr;
    }
    // Called by name with a QVariant, the type Qt gives an untyped parameter of a QML function.
    // The lookup goes by signature, so passing an int here would not find such a function.
    QMetaObject::invokeMethod(view, "positionViewAtIndex", Q_ARG(QVariant, index));
    // The grid scrolls on the window's next polish.
    QQuickItem* cell = nullptr;
    // The condition stores what it finds, so the cell is already set when the wait ends. If the
    // wait runs out, it holds the last lookup's null, and callers get null just as for a grid that
    // is not on screen.
    ui::playUntil(run.bridge, [&] { return (cell = ui::cellAt(view, index)) != nullptr; });
    return cell;
}

bool panelShown(Run& run, const QString& name) {
    // A name the bridge does not know gives an empty map and so reads as false. A misspelt name
    // therefore passes every check that a panel is closed.
    return run.bridge.panels()->shown().value(name).toMap().value("shown").toBool();
}

QVariantMap view(Run& run, const QString& name) {
    // A snapshot, not a live view: after each action that changes the panel it has to be fetched
    // again. A missing key reads as an empty value.
    return run.bridge.panels()->panel(name).toMap();
}

// A floating tip with this text is on screen.
bool tipShown(Run& run, const QString& text) {
    const auto& rows = run.bridge.floats()->shownTexts();
    return std::any_of(rows.begin(), rows.end(), [&](const QVariantMap& row) {
        // The whole text has to match, line breaks included. A tip that carries a varying amount
        // needs its own search, as the sale in checkBag does.
        return row.value("style") == "tip" && row.value("text").toString() == text;
    });
}

// A bag position whose piece's slot has no worn piece, or -1.
int bagPieceOfFreeSlot(Run& run, bool free) {
    const auto& p = run.player();
    for (size_t i = 0; i < p.playerZhuangBeiBeiBaoLanData.size(); ++i) {
        // The slot number is stored as a float and compared exactly, which works because both
        // sides hold the same whole numbers.
        const float slot = p.playerZhuangBeiBeiBaoLanData[i]->zhuangBeiLeiXing;
        const bool worn = std::any_of(
            p.playerZhuangBeiLanData.begin(), p.playerZhuangBeiLanData.end(),
            [&](const kelvora::ZhuangBeiPtr& w) { return w->zhuangBeiLeiXing == slot; });
        // With true this looks for a piece whose slot is free, with false for one whose slot is
        // taken; the first match wins. Say slots 0 and 2 are worn and the bag holds pieces for
        // slots 0, 3 and 2: true skips the first piece and returns 1, false returns 0.
        if (worn != free) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Tabs used here are 2 for the bag, 3 for the attributes and 4 for the function menu. The switch
// is sent as an action rather than a click, and the wait lets the panel open before anything is
// read.
void openTab(Run& run, int tab) {
    run.bridge.actions()->press("UIQieHuan.SwitchTab", {QString::number(tab)});
    run.play(0.7);
}

// Sets the stacks with ids 40008 to 40012, both ends included, which are the stones the forge's
// enhancement uses. Only stacks already in the bag change; a kind the player lacks is not added.
void stonesTo(Run& run, float count) {
    for (kelvora::CaiLiaoData& stack : run.player().playerCaiLiaoBeiBaoLanData) {
        if (stack.caiLiaoId >= 40008 && stack.caiLiaoId <= 40012) {
            stack.caiLiaoNumb = count;
        }
    }
}

// Goes through wearing, taking off, a refusal, swapping and selling, each step building on the
// state the last one left. It ends with a piece's detail view open, and checkForge starts from
// that view.
void checkBag(Run& run, Checks& check) {
    openTab(run, 2);
    check(tutorialModule(run) == "背包界面教程", "the bag's first opening starts its tutorial");
    check.same(shown(run, "tutorialText"), run.bridge.panels()->tutorial().value("text").toString(),
               "and the overlay shows its step");
    ui::closeTutorial(run.bridge);
    const QVariantMap bag = view(run, "BeiBao");
    check.same(shown(run, "bagSize"), bag.value("bagSize").toString(), "bag shows its fill count");
    QQuickItem* grid = findItem(run.window, "equipGrid");
    // Counts the items under the grid's content item, which are the cells really created, not the
    // rows of its model. Without a grid it gives -1, so neither the wait nor the check below can
    // take that for success.
    const auto cellsMade = [grid] {
        return grid != nullptr
                   ? static_cast<int>(
                         grid->property("contentItem").value<QQuickItem*>()->childItems().size())
                   : -1;
    };
    // On the bag's first showing its cells come two drawn frames later.
    ui::playUntil(run.bridge, [&] { return cellsMade() > 0; });
    const int rows = grid != nullptr ? grid->property("count").toInt() : -1;
    const int made = cellsMade();
    check(rows == static_cast<int>(run.player().playerZhuangBeiBeiBaoLanData.size()),
          "the equipment grid has a row per bag piece");
    // Holds only while the bag has more pieces than fit in the view; with a small starting bag
    // every cell would be made and this would fail.
    check(made > 0 && made < rows, "only the visible cells are made (" + std::to_string(made) +
                                       " of " + std::to_string(rows) + ")");
    check.same(shown(run, "jiaCheng_attack"),
               bag.value("jiaCheng").toMap().value("attack").toString(),
               "the bonus summary shows the worn attack");

    // Wear a piece of a free slot.
    const int at = bagPieceOfFreeSlot(run, true);
    // Kept as a pointer because the position means nothing once the piece leaves the bag. The
    // check after 穿上 compares identity: the very same object has to be last in the worn list.
    const auto piece = at >= 0 ? run.player().playerZhuangBeiBeiBaoLanData[size_t(at)] : nullptr;
    const size_t wornBefore = run.player().playerZhuangBeiLanData.size();
    clickItem(run, gridCell(run, "equipGrid", at));
    run.play(0.6);
    check(tutorialModule(run) == "装备详情界面教程",
          "the detail view's first opening starts its tutorial");
    ui::closeTutorial(run.bridge);
    const QVariantMap detail = view(run, "Equi");
    check(panelShown(run, "ZhuangBeiXiangQing"), "a bag cell opens the equipment detail");
    check.same(shown(run, "equipMainButton"), detail.value("mainButton").toString(),
               "the main button reads as the game says");
    check(detail.value("mainButton") == QString::fromUtf8("穿上"), "a free slot offers 穿上");
    check.same(shown(run, "headName"), detail.value("name").toString(), "detail shows the name");
    check.same(shown(run, "equipCiTiao"), plain(detail.value("ciTiao")),
               "detail shows the affixes");
    answer(run, "equipMainButton");
    // A reference to the live list, so each later worn.size() is the count at that moment, while
    // wornBefore, wornNow and wornCount are numbers fixed before an action.
    const auto& worn = run.player().playerZhuangBeiLanData;
    check(worn.size() == wornBefore + 1 && piece && worn.back() == piece, "穿上 puts the piece on");
    check(tipShown(run, QString::fromUtf8("已穿上装备")), "and shows 已穿上装备");
    const int slot = piece ? static_cast<int>(piece->zhuangBeiLeiXing) : 0;
    const QString slotName = "wornSlot" + QString::number(slot);
    QQuickItem* slotCell = findItem(run.window, slotName);
    check(slotCell != nullptr && !slotCell->property("empty").toBool(),
          "its worn slot shows the piece");
    check.same(shown(run, "bagSize"), view(run, "BeiBao").value("bagSize").toString(),
               "the fill count follows");
    run.play(0.6);

    // Take it off again.
    click(run, slotName);
    run.play(0.6);
    check.same(shown(run, "equipMainButton"), QString::fromUtf8("卸下"),
               "a worn piece offers 卸下");
    check(!findItem(run.window, "equipSell"), "and no sell button");
    answer(run, "equipMainButton");
    check(worn.size() == wornBefore, "卸下 takes it off");
    check(tipShown(run, QString::fromUtf8("已卸下装备")), "and shows 已卸下装备");
    slotCell = findItem(run.window, slotName);
    check(slotCell != nullptr && slotCell->property("empty").toBool(),
          "the slot shows its empty picture again");
    run.play(0.6);

    // Refused: a full bag takes nothing off.
    auto& cap = run.player().yongJiuZiYuanData.equiBageCap;
    const float oldCap = cap;
    // Lowering the cap to the present size makes the bag full without adding pieces: with 60
    // pieces the cap becomes 60 and there is no place for a 61st. The cap is a reference into the
    // save, so the old value has to go back afterwards or the later steps would run with a full
    // bag.
    cap = static_cast<float>(run.player().playerZhuangBeiBeiBaoLanData.size());
    const size_t wornNow = worn.size();
    // This step counts on slot 0 being worn, since only a worn piece offers 卸下.
    click(run, "wornSlot0");
    run.play(0.6);
    answer(run, "equipMainButton");
    check(worn.size() == wornNow && tipShown(run, QString::fromUtf8("背包已满")),
          "with a full bag 卸下 is refused with 背包已满");
    cap = oldCap;
    run.bridge.actions()->press("Equi.CloseXiangQing");
    run.play(0.6);

    // A piece of a worn slot offers 替换.
    clickItem(run, gridCell(run, "equipGrid", bagPieceOfFreeSlot(run, false)));
    run.play(0.6);
    check.same(shown(run, "equipMainButton"), QString::fromUtf8("替换"),
               "a piece of a worn slot offers 替换");
    // Repeats the search that chose the clicked cell. It finds the same piece as long as the worn
    // slots and the bag's order have not changed since the click.
    const int swapAt = bagPieceOfFreeSlot(run, false);
    const auto chosen = run.player().playerZhuangBeiBeiBaoLanData[size_t(swapAt)];
    const size_t wornCount = worn.size();
    answer(run, "equipMainButton");
    // An unchanged count together with the chosen piece being worn means that one went on and one
    // came off. The search covers the whole list, so the place the new piece takes in it does not
    // matter.
    check(tipShown(run, QString::fromUtf8("已替换装备")) && worn.size() == wornCount &&
              std::find(worn.begin(), worn.end(), chosen) != worn.end(),
          "替换 swaps it with the worn piece of its slot");
    run.play(0.6);

    // Sell one piece from its detail view.
    const size_t bagBefore = run.player().playerZhuangBeiBeiBaoLanData.size();
    clickItem(run, gridCell(run, "equipGrid", 0));
    run.play(0.6);
    answer(run, "equipSell");
    // The payout after the first line depends on the piece sold, so only the start of the text is
    // compared.
    const auto& tips = run.bridge.floats()->shownTexts();
    const bool soldTip = std::any_of(tips.begin(), tips.end(), [](const QVariantMap& row) {
        return row.value("text").toString().startsWith(QString::fromUtf8("出售获得\n"));
    });
    check(soldTip && run.player().playerZhuangBeiBeiBaoLanData.size() == bagBefore - 1,
          "出售 sells the piece with its payout tip");
    run.play(0.6);
    check(!panelShown(run, "ZhuangBeiXiangQing"), "and closes the detail view");
    // The forge is opened from a detail view.
    clickItem(run, gridCell(run, "equipGrid", 0));
    run.play(0.6);
}

// Takes the enhancement first with stones and then without, followed by a refused promotion and a
// reforge confirmation that is left unanswered. It needs the detail view that checkBag leaves
// open, and stones in the save for the first enhancement.
void checkForge(Run& run, Checks& check) {
    // From the detail view open above.
    click(run, "equipForge");
    run.play(0.6);
    check(panelShown(run, "DaZao"), "打造 opens the forge");
    check(tutorialModule(run) == "打造界面教程", "the forge's first opening starts its tutorial");
    ui::closeTutorial(run.bridge);
    QVariantMap forge = view(run, "DaZao");
    // Copied before the click, because the rise in level is proved by comparing it with a fresh
    // snapshot taken afterwards.
    const QString before = forge.value("qiangHua").toString();
    check.same(shown(run, "headName"), forge.value("name").toString(), "forge shows the piece");
    const QVariantList slots = forge.value("caiLiaoSlots").toList();
    check(!slots.isEmpty(), "forge has stone slots");
    if (!slots.isEmpty()) {
        // The game puts a line break inside the count while the label shows it on one line, so
        // "a\nb" is compared as "a b".
        check.same(shown(run, "stoneCount0"),
                   slots[0].toMap().value("count").toString().replace('\n', ' '),
                   "stone slot 1 shows need and stock");
    }
    answer(run, "forgeEnhance");
    forge = view(run, "DaZao");
    check(tipShown(run, QString::fromUtf8("强化成功")), "强化 succeeds with stones");
    check(forge.value("qiangHua") != before, "the level rises: " + before.toStdString() + " → " +
                                                 forge.value("qiangHua").toString().toStdString());
    check.same(shown(run, "headQiangHua"), forge.value("qiangHua").toString(),
               "the level label follows");
    check.same(shown(run, "forgeGuDing"), plain(forge.value("guDingShuXing")),
               "the fixed attribute shows its Up mark");
    check(shown(run, "forgeGuDing").endsWith("Up"), "which reads Up");
    run.play(0.6);

    // Refused: no stones.
    stonesTo(run, 0);
    const QString level = forge.value("qiangHua").toString();
    // Two things have to hold: the tip appears and the level text stays the same. The tip alone
    // would not show that the enhancement was held back.
    answer(run, "forgeEnhance");
    check(tipShown(run, QString::fromUtf8("材料不足")) &&
              view(run, "DaZao").value("qiangHua") == level,
          "without stones 强化 is refused with 材料不足");
    // Puts every stone stack at 100, not at its earlier count, so that the steps below do not run
    // with empty stacks.
    stonesTo(run, 100);

    // Promotion wants a +15 legendary of grade 4: this piece is refused.
    answer(run, "forgePromote");
    check.same(shown(run, "confirmStock"), view(run, "DaZao").value("jinShengStock").toString(),
               "the promotion confirmation shows the stock");
    const float promoteStones = run.player().yongJiuZiYuanData.zhuangBeiJinShengShi;
    answer(run, "confirmOk");
    check(tipShown(run, QString::fromUtf8("装备不符合晋升条件")) &&
              run.player().yongJiuZiYuanData.zhuangBeiJinShengShi == promoteStones,
          "a piece short of the conditions is refused and keeps the stone");
    // Both confirmations show their stock under the name confirmStock, so this one has to be gone
    // before the reforge one is read, or the lookup could meet the wrong label.
    run.bridge.actions()->press("DaZao.HideJinShengPanel");
    run.play(0.6);

    answer(run, "forgeReforge");
    check.same(shown(run, "confirmStock"), view(run, "DaZao").value("chongSuStock").toString(),
               "the reforge confirmation shows the stock");
    // Leaves with the reforge confirmation still open; the last check here is about exactly that
    // case.
    ui::backToFight(run.bridge);
    run.play(0.6);
    check(!panelShown(run, "DaZao") && !panelShown(run, "ZhuangBeiXiangQing"),
          "leaving the tab closes the bag's windows");
    check(!view(run, "DaZao").value("chongSuShown").toBool(),
          "and a confirmation left open with them");
}

void checkBagPages(Run& run, Checks& check) {
    openTab(run, 2);
    // A live reference, whereas kept and held below are numbers taken before the sale. After the
    // sale the size is compared with kept, and after a no with held.
    auto& bag = run.player().playerZhuangBeiBeiBaoLanData;
    const auto& equi = run.scene().get<kelvora::Equi>();
    const auto kept = std::count_if(bag.begin(), bag.end(), [&](const kelvora::ZhuangBeiPtr& p) {
        // The negation of "below 20": a piece scoring exactly 20 stays. Of scores 12, 20 and 35,
        // two are kept.
        return !(equi.GetZhuangBeiPinFen(*p) < 20);
    });
    check(kept > 0 && kept < static_cast<long>(bag.size()),
          "the bag holds pieces on both sides of 20");
    // Scrolled down to the last piece, as a player selling a full bag is.
    check(gridCell(run, "equipGrid", static_cast<int>(bag.size()) - 1) != nullptr,
          "the grid scrolls to the bag's last piece");
    // The sale is asked first, with what goes; no sells nothing.
    const auto held = static_cast<long>(bag.size());
    answer(run, "sellBelow20");
    check(panelShown(run, "QueRen") &&
              shown(run, "confirmTitle") == QString::fromUtf8("一键出售") &&
              static_cast<long>(bag.size()) == held,
          "selling below 20 asks first and sells nothing yet");
    answer(run, "confirmNo");
    run.play(0.6);
    check(!panelShown(run, "QueRen") && static_cast<long>(bag.size()) == held,
          "no closes the card and keeps the bag");
    answer(run, "sellBelow20");
    // Read in the frame of the click: the fight goes on, and a drop in the
    // frames after it would add a piece.
    click(run, "confirmYes");
    check(tipShown(run, QString::fromUtf8("一键出售成功")) && static_cast<long>(bag.size()) == kept,
          "selling below 20 keeps exactly the pieces scoring 20 or more");
    run.play(0.1);
    check(shown(run, "confirmTitle") == QString::fromUtf8("出售完成"),
          "and the card then says what the sale paid");
    // The result appears on the same card as the question, so the same button closes it.
    answer(run, "confirmNo");
    run.play(0.6);
    check.same(shown(run, "bagSize"), view(run, "BeiBao").value("bagSize").toString(),
               "the fill count follows the sale");
    QQuickItem* grid = findItem(run.window, "equipGrid");
    check(grid != nullptr && grid->property("count").toLongLong() == kept,
          "the grid shrinks with the bag");
    // The shrunk list under a view scrolled past its end: the view comes back
    // over the cells instead of showing none until dragged.
    const auto firstCellInView = [&] {
        QQuickItem* cell = ui::cellAt(grid, 0);
        // Being visible is not enough, since a cell scrolled out of the view still counts as
        // visible. Both rectangles are brought into scene coordinates because the cell lies in the
        // scrolled content and the grid does not.
        return cell != nullptr && cell->isVisible() &&
               cell->mapRectToScene(cell->boundingRect())
                   .intersects(grid->mapRectToScene(grid->boundingRect()));
    };
    check(ui::playUntil(run.bridge, firstCellInView),
          "after the sale the grid shows its cells, not an empty view");
    run.play(0.1);

    click(run, "materialPage");
    run.play(0.6);
    check(findItem(run.window, "materialGrid") != nullptr && !findItem(run.window, "sellRow"),
          "the material page shows its grid without the sell buttons");
    check.same(shown(run, "bagSize"), view(run, "BeiBao").value("bagSize").toString(),
               "the material page counts its stacks");
    clickItem(run, gridCell(run, "materialGrid", 0));
    run.play(0.6);
    // The bag's tutorial tells of materials: the detail shows none of its own.
    check(tutorialModule(run).empty() &&
              run.player().xinShouJiaoChengData.caiLiaoXiangQingJieMianJiaoCheng,
          "the material detail's first opening marks its tutorial done and shows none");
    ui::closeTutorial(run.bridge);
    check.same(shown(run, "materialCount"), view(run, "CaiLiao").value("count").toString(),
               "the material detail shows the count");
    ui::backToFight(run.bridge);
    run.play(0.7);
}

// Reaches each gate by writing the level and the rebirth count straight into the save. The real
// rebirth comes last, because it puts the hero back to level 1 and the steps before it need level
// 100.
void checkMenu(Run& run, Checks& check) {
    openTab(run, 4);
    check(findItem(run.window, "functionMenu") != nullptr, "tab 4 shows the function menu");
    // Closes the campaign gate whatever the save held, and is also the starting count for the
    // rebirth at the end, which has to go from 0 to 1.
    run.player().zhuanShengData.reincarnationCnt = 0;
    answer(run, "menu_OpenLimit.zhengZhanOpen");
    check(tipShown(run, QString::fromUtf8("你还太弱小了\n请5次转生再来")) &&
              !panelShown(run, "zhengZhanJieMian"),
          "campaign is refused before five rebirths");
    run.player().playerData.level = 99;
    answer(run, "menu_OpenLimit.zhuanShengOpen");
    check(tipShown(run, QString::fromUtf8("你还太弱小了\n请100级再来")) &&
              !panelShown(run, "zhuanShengJieMian"),
          "rebirth is refused at level 99");
    run.play(0.6);
    // One level above the refused case, so the two steps together fix the limit: 99 is turned away
    // and 100 gets in.
    run.player().playerData.level = 100;
    click(run, "menu_OpenLimit.zhuanShengOpen");
    run.play(0.7);
    check(findItem(run.window, "rebirthPanel") != nullptr, "at level 100 rebirth opens");
    check(tutorialModule(run) == "转生界面教程",
          "the rebirth panel's first opening starts its tutorial");
    ui::closeTutorial(run.bridge);
    const QVariantMap rebirth = view(run, "Reincarnation");
    check.same(shown(run, "rebirthNeed"), rebirth.value("needLevelText").toString(),
               "rebirth shows the required level");
    check.same(shown(run, "rebirth_randomSTRText"), rebirth.value("randomSTRText").toString(),
               "rebirth shows the random points");
    QQuickItem* button = findItem(run.window, "rebirthButton");
    check(button != nullptr && button->property("enabled").toBool(),
          "the rebirth button is enabled at the required level");
    run.bridge.actions()->closePanel("zhuanShengJieMian");
    run.play(0.7);

    click(run, "menu_LunHui");
    run.play(0.7);
    check(tutorialModule(run) == "轮回界面教程", "samsara's first opening starts its tutorial");
    ui::closeTutorial(run.bridge);
    check.same(shown(run, "samsaraChance"), view(run, "LunHui").value("lunHuiGaiLv").toString(),
               "samsara shows its success chance");
    check.same(shown(run, "samsaraNow0"),
               view(run, "LunHui").value("dangQianLunHuiText").toList().value(0).toString(),
               "and the current distribution");
    for (kelvora::CaiLiaoData& stack : run.player().playerCaiLiaoBeiBaoLanData) {
        // Ids 40001 to 40007, the range just below the forge's stones. These stacks stay at 0
        // afterwards, so a later step that needs them has to fill them first.
        if (stack.caiLiaoId >= 40001 && stack.caiLiaoId <= 40007) {
            stack.caiLiaoNumb = 0;
        }
    }
    const int32_t lunHui = run.player().zhuanShengData.lunHuiCnt;
    answer(run, "samsaraStart");
    check(tipShown(run, QString::fromUtf8("材料不足")) &&
              run.player().zhuanShengData.lunHuiCnt == lunHui,
          "samsara without materials is refused with 材料不足");
    run.bridge.actions()->closePanel("LunHui");
    run.play(0.7);
    click(run, "menu_Contribute");
    run.play(0.7);
    check.same(shown(run, "contributeValue"),
               view(run, "Contribute").value("curGongXian").toString(),
               "the contribution panel shows the points");
    ui::backToFight(run.bridge);
    run.play(0.7);
    check(!panelShown(run, "Contribute"), "leaving the tab closes the menu's panels");

    // A rebirth from its button returns to the fight with the menu closed.
    openTab(run, 4);
    click(run, "menu_OpenLimit.zhuanShengOpen");
    run.play(0.7);
    answer(run, "rebirthButton");
    check(panelShown(run, "QueRen") && run.player().zhuanShengData.reincarnationCnt == 0,
          "the rebirth button asks first");
    answer(run, "confirmYes");
    // Tip, count and level are read together soon after the click, since the fight goes on and the
    // level can rise again.
    check(tipShown(run, QString::fromUtf8("转生成功")) &&
              run.player().zhuanShengData.reincarnationCnt == 1 &&
              run.player().playerData.level == 1,
          "the rebirth button starts the hero again at level 1");
    check(!panelShown(run, "GongNeng") && !panelShown(run, "zhuanShengJieMian"),
          "and closes the menu and the rebirth panel");
    check(shown(run, "confirmTitle") == QString::fromUtf8("转生成功"),
          "the card then says what the rebirth gave");
    answer(run, "confirmNo");
    run.play(0.7);
}

void checkAttributes(Run& run, Checks& check) {
    openTab(run, 3);
    check(tutorialModule(run) == "属性界面教程",
          "the attribute panel's first opening starts its tutorial");
    ui::closeTutorial(run.bridge);
    // The labels in the loop are compared with this one snapshot. Each gets time to reach its
    // value, and the comparison after the wait reports the difference if it never does.
    QVariantMap v = view(run, "PlayerAttributePanel");
    for (const char* key :
         {"attackText", "maxHPText", "criticalDamageText", "yiJieExpZengFuText"}) {
        // The amplifications come a drawn frame after the first opening.
        ui::playUntil(run.bridge, [&] {
            return shown(run, QString("attr_") + key) == v.value(key).toString();
        });
        check.same(shown(run, QString("attr_") + key), v.value(key).toString(),
                   std::string("attribute page shows ") + key);
    }
    answer(run, "talentPage");
    v = view(run, "PlayerAttributePanel");
    check.same(shown(run, "talentAll"), v.value("allTianFuPointsText").toString(),
               "talent page shows the points");
    ui::backToFight(run.bridge);
    run.play(0.7);
    // A second opening in the same game: the save has the tutorial as seen by now, so none may
    // start.
    openTab(run, 3);
    check(tutorialModule(run).empty(), "its tutorial comes only once");
    ui::backToFight(run.bridge);
    run.play(0.7);
}

}  // namespace

// The order matters: checkForge needs the detail view left by checkBag, and the rebirth in
// checkMenu comes after everything that depends on the hero's level. A game that does not start
// ends the run with 1 before any check.
int selfTest(QGuiApplication& app, GameBridge& bridge, QQuickWindow* window) {
    Run run{app, bridge, window};
    Checks check;
    if (!midgame::startWithBag(bridge, 60)) {
        return 1;
    }
    checkBag(run, check);
    checkForge(run, check);
    checkBagPages(run, check);
    checkMenu(run, check);
    checkAttributes(run, check);
    // Taken after all the checks, so a Qt warning from any panel opened on the way fails the run
    // even if every label was right; each one is printed to help find its source.
    const QStringList warnings = collectedWarnings();
    check(warnings.isEmpty(), "no Qt warnings");
    for (const auto& w : warnings) {
        std::cout << "  warning: " << w.toStdString() << '\n';
    }
    return check.finish();
}

int screenshots(QGuiApplication& app, GameBridge& bridge, QQuickWindow* window,
                const QString& dir) {
    QDir().mkpath(dir);
    Run run{app, bridge, window};
    if (!midgame::startWithBag(bridge, 60)) {
        return 1;
    }
    // The self-test sees each tutorial; the pictures show the panels.
    midgame::seeItemTutorials(bridge);
    // Level 100 is what the rebirth entry asks for; below it the picture of that panel would show
    // the menu with a refusal instead.
    midgame::levelTo(bridge, 100);

    openTab(run, 2);
    shoot(run, dir, "a01-bag-equipment");
    const int at = bagPieceOfFreeSlot(run, false);
    clickItem(run, gridCell(run, "equipGrid", at));
    run.play(0.7);
    shoot(run, dir, "a02-equipment-detail");
    run.bridge.actions()->press("Equi.CloseXiangQing");
    run.play(0.7);
    // A rare piece at +2 shows the New mark of a third affix after one step.
    auto& bag = run.player().playerZhuangBeiBeiBaoLanData;
    int rare = 0;
    // Stops at the first piece with pinZhi 3 and fewer than five affixes. Without a match it ends
    // on the last piece, position 59 in a bag of 60, so the index stays in range as long as the
    // bag is not empty.
    while (rare + 1 < static_cast<int>(bag.size()) &&
           !(bag[size_t(rare)]->pinZhi == 3 && bag[size_t(rare)]->zhuangBeiCiTiao.size() < 5)) {
        ++rare;
    }
    // Written before the detail view opens, so the view and the forge both start from +2.
    bag[size_t(rare)]->zhuangBeiQiangHuaLv = 2;
    clickItem(run, gridCell(run, "equipGrid", rare));
    run.play(0.7);
    click(run, "equipForge");
    run.play(0.7);
    click(run, "forgeEnhance");
    run.play(2.0);
    shoot(run, dir, "a03-forge-enhanced");
    click(run, "forgeReforge");
    run.play(0.3);
    shoot(run, dir, "a04-forge-reforge-confirm");
    // Closed from the innermost outwards, confirmation, forge, then detail view, so that the click
    // on the material page reaches the bag itself.
    run.bridge.actions()->press("DaZao.HideChongSuPanel");
    run.bridge.actions()->press("DaZao.Close");
    run.bridge.actions()->press("Equi.CloseXiangQing");
    run.play(0.7);
    click(run, "materialPage");
    run.play(0.7);
    shoot(run, dir, "a05-bag-materials");
    // The ninth stack, so the save has to hold at least nine kinds of material.
    clickItem(run, gridCell(run, "materialGrid", 8));
    run.play(0.7);
    shoot(run, dir, "a06-material-detail");
    ui::backToFight(run.bridge);
    run.play(0.7);

    // Each tab's first picture, then what its controls open, each closed
    // again (by its panel, or back to the fight) before the next.
    struct Opened {
        const char* control;
        // Seconds between the click and the picture; closed below is the time given after the
        // panel is shut.
        double wait;
        const char* shot;
        const char* panel;  // none: back to the fight
        double closed;
    };
    const auto shootTab = [&](int tab, const char* shot, std::initializer_list<Opened> opened) {
        openTab(run, tab);
        shoot(run, dir, shot);
        for (const Opened& o : opened) {
            click(run, o.control);
            run.play(o.wait);
            shoot(run, dir, o.shot);
            if (o.panel != nullptr) {
                run.bridge.actions()->closePanel(o.panel);
            } else {
                ui::backToFight(run.bridge);
            }
            run.play(o.closed);
        }
    };
    // Takes a07, clicks talentPage, waits 0.3 s, takes a08, then returns to the fight. An entry
    // without a panel leaves the tab, and the loop does not open it again, so such an entry has to
    // be the last of its list.
    shootTab(3, "a07-attributes", {{"talentPage", 0.3, "a08-talents", nullptr, 0.7}});
    shootTab(
        4, "a09-function-menu",
        {{"menu_OpenLimit.zhengZhanOpen", 0.3, "a10-menu-gate-refused", "zhengZhanJieMian", 1.5},
         {"menu_OpenLimit.zhuanShengOpen", 2.0, "a11-rebirth", "zhuanShengJieMian", 0.7},
         {"menu_LunHui", 0.7, "a12-samsara", "LunHui", 0.7},
         {"menu_Contribute", 0.7, "a13-contribution", nullptr, 0.7}});
    // The pictures are written either way; a Qt warning during the run only turns the result into
    // 1.
    return collectedWarnings().isEmpty() ? 0 : 1;
}

}  // namespace panels_a
