/*
 * Plays one long session through the game's collection, shop, sign-in, advert, gift code and
 * dungeon panels, and compares what the window shows with the panels' views and the save record.
 * The self-test points the gift service at a local TLS server, reaches the main screen and then
 * runs one group of checks per panel. The groups share one live record, so their order counts: the
 * artifact bought in the shop group is the one the artifact group opens and upgrades. A group
 * writes the record fields it depends on, acts, lets frames play, reads the result and closes its
 * panels for the next. The picture run at the end visits the same panels with a save of its own
 * and saves images instead of checking.
 */
#include "collectionEconomyRuns.h"

#include <QDir>
#include <QFont>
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
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "BridgeProbe.h"
#include "GameBridge.h"
#include "MidGame.h"
#include "ScriptedRun.h"
#include "TlsTestServer.h"
#include "UiDriver.h"
#include "combat/fuben/FuBenFight.h"
#include "core/records/PlayerSaveData.h"
#include "core/save/PlayerManager.h"
#include "core/tables/Tables.h"
#include "feedback/effects/TeXiaoManager.h"
#include "feedback/tutorial/TutorialManager.h"
#include "shell/console/CombatLogLines.h"

namespace {

using ui::Checks;
using ui::kFrame;

void play(ScriptedRun& run, double seconds) {
    ui::play(run.bridge, seconds);
}
QQuickItem* shown(ScriptedRun& run, const QString& name) {
    return ui::shown(run.window, name);
}
bool clickItem(ScriptedRun& run, QQuickItem* item) {
    return ui::clickItem(run.window, item);
}
bool click(ScriptedRun& run, const QString& name) {
    return ui::click(run.window, name);
}

// The live record by reference: a write here changes the running game's data. The main scene has
// to exist, as the pointer to it is dereferenced without a test.
kelvora::PlayerSaveData& record(ScriptedRun& run) {
    return BridgeProbe::scene(run.bridge)->get<kelvora::PlayerManager>().player;
}

// Lets every tip fade, so the next check sees only new ones.
void clearTips(ScriptedRun& run) {
    // The limit of 600 frames keeps a tip that does not go away from hanging the run.
    for (int i = 0; i < 600 && !run.bridge.floats()->shownTexts().empty(); ++i) {
        play(run, kFrame);
    }
}

// A copy made at the moment of the call. It does not follow the panel, so the checks fetch it
// again after an action that changes what is shown.
QVariantMap view(ScriptedRun& run, const QString& name) {
    return run.bridge.panels()->panel(name).toMap();
}

// The 0.7 seconds of frames give the panel time to open before a caller reads its controls.
void open(ScriptedRun& run, const QString& panel) {
    run.bridge.actions()->openPanel(panel);
    play(run, 0.7);
}

// Sends the close to the whole list without asking which panels are open, so a group can end with
// it whatever it has opened. A newly checked panel that closes this way belongs in the list.
void closeAll(ScriptedRun& run) {
    for (const char* name :
         {"TuJian", "ChengJiu", "shenQiJieMian", "zhengZhanJieMian", "MeiRiFuBen", "FuBenFight",
          "Sign", "RewardedAdsButton", "LiBao", "HuoDeKuang"}) {
        BridgeProbe::scene(run.bridge)->actions().press("Const.PlayCloseAnimation", {name});
    }
    ui::backToFight(run.bridge);
    play(run, 0.7);
}

std::vector<QQuickItem*> shownItems(ScriptedRun& run, const QString& name) {
    return ui::shownItems(run.window, name);
}
QString textOf(ScriptedRun& run, const QString& name) {
    return ui::textOf(run.window, name);
}

// For labels whose text holds markup: it is parsed as HTML and the words alone are kept, to be
// compared with plain text.
QString plainTextOf(ScriptedRun& run, const QString& name) {
    return QTextDocumentFragment::fromHtml(textOf(run, name)).toPlainText();
}

// A floating tip with exactly this text is up.
bool tipShown(ScriptedRun& run, const QString& text) {
    // Style and text must both match, so another kind of floating text with the same words does
    // not pass for a tip. Text that merely contains the words does not match either.
    const auto& rows = run.bridge.floats()->shownTexts();
    return std::any_of(rows.begin(), rows.end(), [&](const QVariantMap& row) {
        return row.value("style") == "tip" && row.value("text").toString() == text;
    });
}

// An empty string means that no tutorial runs, which is what the "shows none" checks look for.
std::string tutorialShown(ScriptedRun& run) {
    const auto* module =
        BridgeProbe::scene(run.bridge)->get<kelvora::TutorialManager>().currentModule();
    return module == nullptr ? std::string() : module->moduleName;
}

// The tutorial of that name runs and its overlay is on the screen.
bool tutorialOnScreen(ScriptedRun& run, const std::string& name) {
    // Takes the game's state and the window together: a tutorial that runs without its overlay
    // fails, and so does the overlay of another tutorial.
    return tutorialShown(run) == name && shown(run, "tutorialText") != nullptr;
}

// The codex ids of page 1 in codex order.
std::vector<int32_t> pageOne(ScriptedRun& run) {
    std::vector<int32_t> ids;
    for (const auto& [id, entry] : record(run).playerTuJianData) {
        // Both ends belong to the page: 1020000 is in and 1020001 is out. The order is that of the
        // record's own iteration, and codexCell() depends on it matching the grid.
        if (entry.Id >= 1010001 && entry.Id <= 1020000) {
            ids.push_back(id);
        }
    }
    return ids;
}

// The cell of page 1's entry `id`, by its place in the page.
QQuickItem* codexCell(ScriptedRun& run, int32_t id) {
    // The position in the page is the cell's index in the grid, so the third id gets cell 2. An id
    // that is not on the page gives null.
    const std::vector<int32_t> ids = pageOne(run);
    const auto at = std::find(ids.begin(), ids.end(), id);
    return at == ids.end()
               ? nullptr
               : ui::cellAt(shown(run, "codexGrid"), static_cast<int>(at - ids.begin()));
}

// A label and the field of a panel's view it shows.
struct ShownField {
    // `label` is the object name of a control, `field` a key in the view's map and `what` the
    // message of the check. They point at string literals and own nothing.
    const char* label;
    const char* field;
    const char* what;
};

// Each label reads its field of the view.
void showsFields(ScriptedRun& run, Checks& check, const QVariantMap& panelView,
                 std::initializer_list<ShownField> fields) {
    for (const ShownField& f : fields) {
        check.equal(textOf(run, f.label), panelView.value(f.field).toString(), f.what);
    }
}

void codexChecks(ScriptedRun& run, Checks& check) {
    const auto ids = pageOne(run);
    // The group needs one entry to unlock and one to lock. With fewer than two, reading ids[0] and
    // ids[1] below would run past the end.
    if (ids.size() < 2) {
        check(false, "codex page 1 has entries");
        return;
    }
    // One entry killed with proficiency past its first level, one locked.
    kelvora::MonsterData& unlocked = *record(run).playerTuJianData.find(ids[0]);
    unlocked.killCnt = 12;
    // One more than the first level needs: the first level-up below is to succeed and the second
    // to be refused for lack of proficiency.
    unlocked.shuLianDuExp = unlocked.meiJiShuLianDuNeedKillCnt + 1;
    record(run).playerTuJianData.find(ids[1])->killCnt = 0;
    // Gives the first tower its victory, so its tab is there to read, while the second tower's tab
    // is expected to be missing.
    record(run).diTuData.mapJiLu.set(1, 1, 1, true);

    // Opened after the record is set up, so the panel is first shown with these entries in place.
    open(run, "TuJian");
    check(tutorialOnScreen(run, "图鉴界面教程"), "the codex's first opening shows its tutorial");
    ui::closeTutorial(run.bridge);
    const QVariantMap v = view(run, "TuJian");
    const QVariantList tabNames = v.value("tuJianQieHuanText").toList();
    check.equal(textOf(run, "codexTab1"), tabNames.value(0).toString(),
                "the first tower's tab carries the tower's name");
    check(!tabNames.value(0).toString().isEmpty() && shown(run, "codexTab2") == nullptr,
          "a tower without a first victory has no tab");
    // At most, not exactly, as many cells as entries: cells that are out of sight need not exist.
    check(shown(run, "codexGrid") != nullptr &&
              shownItems(run, "codexCell").size() <= static_cast<size_t>(ids.size()) &&
              !shownItems(run, "codexCell").empty(),
          "the codex grid shows page 1's cells");
    QQuickItem* locked = codexCell(run, ids[1]);
    QQuickItem* open1 = codexCell(run, ids[0]);
    check(locked != nullptr && locked->findChild<QQuickItem*>("codexMask")->isVisible(),
          "a locked entry is masked");
    check(open1 != nullptr && !open1->findChild<QQuickItem*>("codexMask")->isVisible() &&
              open1->findChild<QQuickItem*>("codexUpMarker")->isVisible(),
          "an unlocked entry with enough proficiency shows the level-up marker");
    // The locked cell is clicked first, while no detail is open. After the other click the detail
    // would be up anyway and its presence would say nothing about this cell.
    clickItem(run, locked);
    play(run, 0.2);
    check(shown(run, "codexDetail") == nullptr, "a locked entry does not open its detail");
    clickItem(run, open1);
    play(run, 0.3);
    // The codex's own tutorial tells of the detail: it shows none of its own.
    check(tutorialShown(run).empty() &&
              record(run).xinShouJiaoChengData.tuJianXiangQingJieMianJiaoCheng,
          "the first detail view marks its tutorial done and shows none");
    ui::closeTutorial(run.bridge);
    // Fetched after the click, since `v` was copied before there was a detail to describe.
    const QVariantMap x = view(run, "TuJian").value("xiangQing").toMap();
    check(shown(run, "codexDetail") != nullptr, "an unlocked entry opens its detail");
    check.equal(textOf(run, "codexDetailName"), x.value("nameText").toString(),
                "the detail shows the entry's name");
    // Label and view are each turned into plain text by their own means, Qt's HTML reader and the
    // game's stripRichText, so a difference in markup alone does not fail the check.
    check.equal(plainTextOf(run, "codexDetailQuality"),
                QString::fromStdString(
                    kelvora::stripRichText(x.value("pinZhiText").toString().toStdString())),
                "the detail shows the quality text");
    showsFields(run, check, x,
                {{"codexDetailSlider", "sliderText", "the detail shows the proficiency"},
                 {"codexDetailKills", "killCntText", "the detail shows the kills"}});
    clearTips(run);
    click(run, "codexLevelUp");
    play(run, 0.2);
    check(tipShown(run, QString::fromUtf8("图鉴升级成功")), "the level-up answers with its tip");
    check.equal(textOf(run, "codexDetailLevel"), QString("Lv:1"), "the detail shows level 1");
    clearTips(run);
    click(run, "codexLevelUp");
    play(run, 0.2);
    check(tipShown(run, QString::fromUtf8("熟练度不足无法升级")),
          "a level-up without the proficiency is refused");
    // `v` is the copy made just after the opening, so this tells the page the codex opened on,
    // whatever the clicks since have changed.
    check(v.value("curX").toInt() == 1, "the codex opened on page 1");
    closeAll(run);
    // A second opening on the same record, to see that the tutorial does not come back.
    open(run, "TuJian");
    check(tutorialShown(run).empty(), "the codex tutorial comes once per save");
    closeAll(run);
}

void achievementChecks(ScriptedRun& run, Checks& check) {
    record(run).zhuanShengData.reincarnationCnt = 1;  // 3019
    // Read before the panel opens, because the pay is expected with the opening; read afterwards,
    // it would hold the new gold already.
    const float gold = record(run).yongJiuZiYuanData.jinBi;
    open(run, "ChengJiu");
    const QVariantMap v = view(run, "ChengJiu");
    check.equal(textOf(run, "achievementCount"), v.value("chengJiuCntText").toString(),
                "the achievement count is the view's");
    check(record(run).yongJiuZiYuanData.jinBi > gold, "a newly met achievement pays gold");
    // Scroll to the first finished row; the rows around it show the stamp
    // exactly where the record says finished.
    const std::vector<kelvora::ChengJiuData> entries =
        record(run).playerChengJiuData.value_or(std::vector<kelvora::ChengJiuData>{});
    // An index outside the list counts as not finished instead of being read out of bounds.
    const auto done = [&entries](int i) {
        return i >= 0 && static_cast<size_t>(i) < entries.size() &&
               entries[static_cast<size_t>(i)].isWanCheng;
    };
    int first = -1;
    // Stops at the first hit: with the third entry the first finished one, `first` ends as 2. With
    // none finished it stays -1.
    for (int i = 0; static_cast<size_t>(i) < entries.size() && first < 0; ++i) {
        first = done(i) ? i : -1;
    }
    // The list's rows come a drawn frame after its first opening.
    ui::playUntil(run.bridge, [&] { return !shownItems(run, "achievementCell").empty(); });
    if (QQuickItem* list = shown(run, "achievementList"); list != nullptr && first >= 0) {
        // Called by name, as Qt has no public C++ class for its list view. Mode 0 is
        // ListView.Beginning, which brings the row to the top.
        QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, first), Q_ARG(int, 0));
        play(run, 0.1);
    }
    int stamped = 0;
    int finishedShown = 0;
    int agree = 0;
    // Collected after the scroll, because scrolling can replace the cells that exist.
    const auto shownCells = shownItems(run, "achievementCell");
    for (QQuickItem* cell : shownCells) {
        const int index = cell->property("c").toMap().value("index").toInt();
        const bool finished = done(index);
        const bool stamp = cell->findChild<QQuickItem*>("achievementDone")->isVisible();
        finishedShown += finished;
        stamped += stamp;
        // Counts the cells where record and stamp say the same, stamped or not. With six cells,
        // two finished and stamped and four neither, it reaches 6, the number the check asks for.
        // The finishedShown test rules out a pass on cells that are all unfinished.
        agree += finished == stamp;
    }
    check(first >= 0 && finishedShown > 0 && agree == static_cast<int>(shownCells.size()),
          "finished achievements carry the stamp, the others do not");
    closeAll(run);
}

void shopChecks(ScriptedRun& run, Checks& check) {
    kelvora::PlayerSaveData& p = record(run);
    // The shop is reached as a bottom tab, by the press that switches tabs, and not through
    // open().
    run.bridge.actions()->press("UIQieHuan.SwitchTab", {"5"});
    play(run, 0.7);
    check(shown(run, "copperTab") != nullptr, "the shop opens on the copper tab");
    const QVariantList copper = view(run, "ShangDian").value("tongBiShangPin").toList();
    // Starting from the size test keeps the loop from indexing a list of another length. The same
    // flag ends the loop at the first good that does not match.
    bool copperShown = copper.size() == 4;
    for (int x = 1; x <= 4 && copperShown; ++x) {
        const QVariantMap good = copper[x - 1].toMap();
        // An empty price is ruled out first, since an empty label beside an empty field would
        // otherwise compare as equal. The controls count from 1 and the list from 0: copperBuy1
        // shows copper[0].
        copperShown = !good.value("shangPinMoneyText").toString().isEmpty() &&
                      textOf(run, QString("copperBuy%1").arg(x)) ==
                          good.value("shangPinMoneyText").toString() &&
                      textOf(run, QString("copperGood%1").arg(x)) ==
                          good.value("shangPinNameText").toString();
    }
    check(copperShown, "each copper button shows its price beside what it buys");
    // The holder of the copper is optional and may be absent, so it is made here before the
    // amounts are written into it.
    if (!p.linShiZiYuanData) {
        p.linShiZiYuanData = kelvora::LinShiZiYuanData{};
    }
    // One below the price, then below exactly the price: the pair pins the limit down from both
    // sides.
    p.linShiZiYuanData->tongBi = 9999;
    clearTips(run);
    click(run, "copperBuy1");
    play(run, 0.2);
    check(tipShown(run, QString::fromUtf8("铜币不足")), "copper below the price is refused");
    p.linShiZiYuanData->tongBi = 10000;
    // Taken between the refused and the paid purchase, so the rise of 1000 belongs to the second
    // click alone.
    const float attack = p.playerData.attack;
    click(run, "copperBuy1");
    play(run, 0.3);
    check(tipShown(run, QString::fromUtf8("提升1000点攻击力")) &&
              p.playerData.attack == attack + 1000,
          "10000 copper buys the attack increase");
    check.equal(textOf(run, "copperText"), view(run, "ShangDian").value("TongBiText").toString(),
                "the copper label follows the purchase");

    run.bridge.actions()->press("ShangDian.ShowJinBiLan");
    play(run, 0.3);
    // Read from the game's table rather than written out here, so the two amounts below follow a
    // change of price.
    float price = 0;
    for (const auto& row :
         BridgeProbe::scene(run.bridge)->get<const kelvora::Tables>().shangPinExcelData) {
        if (row.shangPinId == 50204) {
            price = row.shangPinMoney;
        }
    }
    // The good is found by its id in the cell's data, not by its place in the list, so another
    // order of goods does not matter.
    QQuickItem* buy = nullptr;
    QString name;
    for (QQuickItem* cell : shownItems(run, "goodsCell")) {
        const QVariantMap c = cell->property("c").toMap();
        if (c.value("shangPinId").toInt() == 50204) {
            buy = cell->findChild<QQuickItem*>("goodsBuy");
            name = cell->findChild<QQuickItem*>("goodsName")->property("text").toString();
        }
    }
    check(buy != nullptr && !name.isEmpty(), "the gold tab lists the random artifact");
    p.yongJiuZiYuanData.jinBi = price - 1;
    clearTips(run);
    clickItem(run, buy);
    play(run, 0.2);
    // The list must also be empty beforehand: this check and the next one rest on a save that
    // owned no artifact when the group began.
    check(tipShown(run, QString::fromUtf8("金币不足")) && p.playerShenQiData.empty() &&
              p.yongJiuZiYuanData.jinBi == price - 1,
          "one gold short is refused and costs nothing");
    p.yongJiuZiYuanData.jinBi = price;
    clickItem(run, buy);
    play(run, 0.7);
    // The exact price leaves nothing over, which shows that the full price was taken. The artifact
    // stays in the record, and artifactChecks() depends on it.
    check(p.playerShenQiData.size() == 1 && p.yongJiuZiYuanData.jinBi == 0,
          "the exact price buys one artifact");
    check(shown(run, "rewardBox") != nullptr, "the reward box opens");
    check.equal(textOf(run, "rewardText"),
                view(run, "ShangDian").value("huoDeKuangText").toString(),
                "the reward box shows the reward text");
    closeAll(run);
}

void artifactChecks(ScriptedRun& run, Checks& check) {
    kelvora::PlayerSaveData& p = record(run);
    // The function menu's gated button opens the artifact panel.
    run.bridge.actions()->press("OpenLimit.shenQiOpen");
    play(run, 0.7);
    check(shown(run, "artifactList") != nullptr, "owning an artifact opens the artifact panel");
    check(tutorialOnScreen(run, "神器界面教程"),
          "the artifact panel's first opening shows its tutorial");
    ui::closeTutorial(run.bridge);
    check.equal(textOf(run, "artifactCount"), view(run, "ShenQi").value("shenQiCntText").toString(),
                "the owned count is the view's");
    QQuickItem* cell = nullptr;
    // The wait stores the cell as it finds it, so the pointer is at hand afterwards; it is null if
    // the cell did not appear in time.
    ui::playUntil(run.bridge, [&] { return (cell = shown(run, "artifactCell")) != nullptr; });
    check(cell != nullptr, "the owned artifact has a cell");
    // check() counts the failure and goes on, so the null is stopped here before the cell's child
    // is looked up.
    if (cell == nullptr) {
        return;
    }
    clickItem(run, cell->findChild<QQuickItem*>("artifactMore"));
    play(run, 0.3);
    check(tutorialShown(run).empty() &&
              record(run).xinShouJiaoChengData.shenQiXiangQingJieMianJiaoCheng,
          "the first artifact detail marks its tutorial done and shows none");
    ui::closeTutorial(run.bridge);
    check(shown(run, "artifactDetail") != nullptr, "the detail view opens");
    QVariantMap x = view(run, "ShenQi").value("xiangQing").toMap();
    check.equal(textOf(run, "artifactCost0"), x.value("shenQiCaiLiaoText").toList().value(0),
                "the silver cost is the view's");
    // With both materials at zero, the refusal does not depend on what one upgrade costs.
    p.yongJiuZiYuanData.yinBi = 0;
    p.yongJiuZiYuanData.shenYunSuiPian = 0;
    clearTips(run);
    click(run, "artifactUpgrade");
    play(run, 0.2);
    check(tipShown(run, QString::fromUtf8("升级所需材料不足")),
          "an upgrade without the materials is refused");
    // Set high so that neither material is what stops the upgrade.
    p.yongJiuZiYuanData.yinBi = 1e9F;
    p.yongJiuZiYuanData.shenYunSuiPian = 1e6F;
    // Kept from before the click. Comparing label and view alone would also pass if both stayed at
    // the old level.
    const QString before = textOf(run, "artifactDetailLevel");
    click(run, "artifactUpgrade");
    play(run, 0.2);
    // Fetched again, as the earlier copy still holds the old level.
    x = view(run, "ShenQi").value("xiangQing").toMap();
    check(tipShown(run, QString::fromUtf8("神器升级成功")) &&
              textOf(run, "artifactDetailLevel") == x.value("shenQiLvText").toString() &&
              before != x.value("shenQiLvText").toString(),
          "an upgrade raises the level shown");
    closeAll(run);
}

void signChecks(ScriptedRun& run, Checks& check) {
    kelvora::PlayerSaveData& p = record(run);
    // Two records hold a field of this name. At zero, this one stands for a cycle with no day
    // marked; the one below leaves a single sign-in for today, so the second try is refused.
    p.yongJiuZiYuanData.qianDaoCnt = 0;
    p.meiRiRenWuData.qianDaoCnt = 1;
    open(run, "Sign");
    // The marks count from 0 while the days count from 1: signMark0 is day 1 and signMark1 is day
    // 2.
    check(textOf(run, "signMark0").isEmpty(), "a fresh cycle marks no day");
    // The base for both gold checks: 300 more after the first sign-in, and still 300 more after
    // the refused one.
    const float gold = p.yongJiuZiYuanData.jinBi;
    clearTips(run);
    click(run, "signButton");
    play(run, 0.3);
    check(tipShown(run, QString::fromUtf8("第1天签到成功")), "the first sign-in pays day 1");
    check(p.yongJiuZiYuanData.jinBi == gold + 300, "day 1 pays 300 gold");
    check.equal(textOf(run, "signMark0"), QString::fromUtf8("√"), "day 1 is marked");
    check.equal(textOf(run, "signDetailText"), view(run, "Sign").value("xiangXiText").toString(),
                "the reward detail shows what was paid");
    click(run, "signDetailClose");
    play(run, 0.3);
    check(shown(run, "signDetail") == nullptr, "the reward detail closes");
    check.equal(textOf(run, "signButton"), QString::fromUtf8("今日已签到"),
                "a done sign-in looks done");
    clearTips(run);
    click(run, "signButton");
    play(run, 0.3);
    // The tip alone would not show that nothing happened, so the gold and the empty mark of day 2
    // are looked at as well.
    check(tipShown(run, QString::fromUtf8("今日已经签到过了")) &&
              p.yongJiuZiYuanData.jinBi == gold + 300 && textOf(run, "signMark1").isEmpty(),
          "a second sign-in the same day is refused");
    closeAll(run);
}

void adChecks(ScriptedRun& run, Checks& check) {
    kelvora::PlayerSaveData& p = record(run);
    // One video left for today: the first is to pay, and the button is then expected to be off.
    p.meiRiRenWuData.guangGaoCnt = 1;
    open(run, "RewardedAdsButton");
    // The video takes some frames to load. The loop ends as soon as the view says it can be
    // played, or after 120 frames, when the check below fails.
    for (int i = 0;
         i < 120 && !view(run, "RewardedAdsButton").value("playAdsButtonInteractable").toBool();
         ++i) {
        play(run, kFrame);
    }
    check(shown(run, "adsPlay") != nullptr && shown(run, "adsPlay")->property("enabled").toBool(),
          "a loaded video enables the play button");
    const float gold = p.yongJiuZiYuanData.jinBi;
    clearTips(run);
    click(run, "adsPlay");
    play(run, 0.5);
    check(shown(run, "adsVideo") != nullptr && !textOf(run, "adsCountdown").isEmpty(),
          "the simulated video plays with its countdown");
    // Plays until the video has left the screen, for 600 frames at most. The reward is looked for
    // after that, since it is paid as the video closes.
    for (int i = 0; i < 600 && shown(run, "adsVideo") != nullptr; ++i) {
        play(run, kFrame);
    }
    check(shown(run, "adsVideo") == nullptr &&
              tipShown(run, QString::fromUtf8("获得60金币,1点贡献")) &&
              p.yongJiuZiYuanData.jinBi == gold + 60,
          "closing the video pays 60 gold");
    check.equal(textOf(run, "adsLeft"), QString("0"), "no video left today");
    // Waits for the next video to load, so that the button found off below is off because of the
    // spent count and not for want of a video.
    for (int i = 0;
         i < 120 && !view(run, "RewardedAdsButton").value("playAdsButtonInteractable").toBool();
         ++i) {
        play(run, kFrame);
    }
    play(run, 0.3);  // the panel's texts follow a few times a second
    // The reason must match the view and must not be empty, as two empty texts would compare as
    // equal.
    check(!shown(run, "adsPlay")->property("enabled").toBool() &&
              textOf(run, "adsBlocked") ==
                  view(run, "RewardedAdsButton").value("playBlockedText").toString() &&
              !textOf(run, "adsBlocked").isEmpty(),
          "with none left the play button is off and says why");
    // The result of the click is not used; what counts is that no video comes up after it.
    click(run, "adsPlay");
    play(run, 0.5);
    check(shown(run, "adsVideo") == nullptr, "the switched-off button plays no video");
    // The rule still refuses a video that reaches the reward anyway.
    run.bridge.actions()->press("RewardedAdsButton.PlayRewardVideoAd");
    // Waits for the refusal itself, which comes when the video reaches its reward, and not just
    // for the video to end.
    for (int i = 0; i < 600 && !tipShown(run, QString::fromUtf8("今日已达次数上限")); ++i) {
        play(run, kFrame);
    }
    check(tipShown(run, QString::fromUtf8("今日已达次数上限")) &&
              p.yongJiuZiYuanData.jinBi == gold + 60,
          "a video past the day's count pays nothing");
    closeAll(run);
}

void giftChecks(ScriptedRun& run, Checks& check, const kelvora::testing::TlsTestServer& server) {
    kelvora::PlayerSaveData& p = record(run);
    open(run, "LiBao");
    // Enters one code and plays on until the panel is no longer busy, so the checks after it see
    // the service's answer. It is used for both the accepted and the refused code.
    const auto redeem = [&](const QString& code) {
        QQuickItem* input = shown(run, "giftCodeInput");
        if (input != nullptr) {
            input->setProperty("text", code);
        }
        click(run, "giftCodeRedeem");
        // Measured on the real clock, as the request goes over a real connection. Five seconds is
        // longer than the client's total timeout of 3000 ms set in the self-test, so the client
        // gives up before this loop does.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        do {
            // A frame is played before `busy` is first read, which gives the click a chance to
            // start the request.
            play(run, kFrame);
            // Game frames can play far faster than real time. The pause gives the server's answer
            // real time to arrive.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } while (view(run, "LiBao").value("busy").toBool() &&
                 std::chrono::steady_clock::now() < deadline);
        play(run, 0.3);
    };
    const float gold = p.yongJiuZiYuanData.jinBi;
    // giftService() answers this code with act-A, which the self-test's settings hold as the first
    // activity.
    redeem("GOLD");
    check.equal(textOf(run, "giftCodeResult"), QString::fromUtf8("兑换成功"),
                "a valid code reads as redeemed");
    check(p.yongJiuZiYuanData.jinBi == gold + 1000000, "activity A pays a million gold");
    redeem("USED");
    check.equal(textOf(run, "giftCodeResult"), QString::fromUtf8("由于神秘原因兑换失败"),
                "a code the service refuses reads as failed");
    check(p.yongJiuZiYuanData.jinBi == gold + 1000000, "a refused code pays nothing");
    check.equal(textOf(run, "giftCodeResult"), view(run, "LiBao").value("tipText").toString(),
                "the result text is the view's");
    // Two codes make two requests. A request sent twice would make three and fail here, even if
    // the gold came out right.
    check(server.requests().size() == 2, "each redeem sent one request to the local service");
    closeAll(run);
}

// Plays the dungeon run to its end, checking every number as it appears:
// the game drew it at a point of the portrait it hit, sized by that
// portrait's height plus the hit's own offset, and the screen shows it
// centred there at the game's size. The portraits sit where the view says.
void dungeonNumberChecks(ScriptedRun& run, Checks& check) {
    auto& scene = *BridgeProbe::scene(run.bridge);
    auto& fight = scene.get<kelvora::FuBenFight>();
    auto& effects = scene.get<kelvora::TeXiaoManager>();
    QQuickItem* screen = shown(run, "dungeonFight");
    if (screen == nullptr) {
        check(false, "the dungeon fight is on the screen");
        return;
    }
    // Pixels per canvas unit: a screen 540 pixels wide gives 0.5.
    const double unit = screen->width() / 1080.0;  // canvas units are Y-up, 1080 wide
    // Reads the view at each call, so it follows a portrait that moves. A name other than the
    // boss's gets the hero's rectangle.
    const auto rectOf = [&](const std::string& target) {
        const kelvora::FuBenFightView& v = fight.view();
        return target == kelvora::FuBenFight::kBossName ? v.monsterRect : v.playerRect;
    };
    // Turns the canvas's upward Y into the screen's downward one, so the upper edge y2 becomes the
    // top. With unit 0.5 and a screen 960 high, a rectangle from y 1000 to 1400 has its top at 960
    // - 700 = 260 and is 200 high.
    const auto onScreen = [&](const kelvora::FloatRect& r) {
        return QRectF(r.x0 * unit, screen->height() - r.y2 * unit, (r.x2 - r.x0) * unit,
                      (r.y2 - r.y0) * unit);
    };
    // Rounding to a whole pixel moves a value by at most 0.5, and the bound leaves just enough
    // room for that.
    const auto near = [](double a, double b) { return std::abs(a - b) < 0.51; };
    bool portraits = true;
    for (const auto& [name, target] :
         {std::pair{"FuBenBossPortrait", kelvora::FuBenFight::kBossName},
          std::pair{"FuBenPlayerPortrait", kelvora::FuBenFight::kPlayerName}}) {
        QQuickItem* portrait = shown(run, name);
        // A missing portrait gets an empty rectangle here, and the null test below then fails the
        // check.
        const QRectF at = portrait == nullptr
                              ? QRectF()
                              : portrait->mapRectToItem(
                                    screen, QRectF(0, 0, portrait->width(), portrait->height()));
        const QRectF want = onScreen(rectOf(target));
        portraits = portraits && portrait != nullptr && near(at.x(), want.x()) &&
                    near(at.y(), want.y()) && near(at.width(), want.width()) &&
                    near(at.height(), want.height());
    }
    check(portraits, "the boss and hero portraits sit in the view's rectangles");

    // A slower hero lets the bosses strike back, so both portraits get numbers.
    fight.player()->playerData.attackInterval = 2.5F;
    uint64_t seen = 0;  // the newest floating text already checked
    int boss = 0;
    int hero = 0;
    int wrong = 0;
    // Ends when the result is shown, or after 3600 frames if the fight does not finish.
    for (int i = 0; i < 60 * 60 && !fight.view().jieSuanVisible; ++i) {
        play(run, kFrame);
        // Taken once per frame, right after it is played, so this list and the new floating texts
        // belong to the same frame and can be paired in order: first with first, second with
        // second.
        const std::vector<kelvora::FuBenFloat> floats = fight.takeFloats();
        size_t next = 0;
        // The scene's time after the frame; the pose below is worked out for this moment, to match
        // where the label was drawn.
        const double now = scene.time();
        for (const kelvora::FloatingText& item : effects.floating().items()) {
            // Ids are expected to grow with time, so an id up to `seen` was checked on an earlier
            // frame. Texts of another style are not dungeon numbers.
            if (item.id <= seen || item.style != kelvora::FloatStyle::Rect) {
                continue;
            }
            seen = item.id;
            // Null when more texts appeared than hits were reported; the extra text is then
            // counted as wrong.
            const kelvora::FuBenFloat* cause = next < floats.size() ? &floats[next++] : nullptr;
            const kelvora::FloatRect r = rectOf(item.target);
            // The size is half the portrait's height plus the hit's offset: a portrait 400 high
            // and an offset of 10 give 210. The point must lie within the portrait, edges
            // included.
            bool right = cause != nullptr && cause->text == item.text &&
                         cause->target == item.target &&
                         item.fontSize == (r.y2 - r.y0) * 0.5F + cause->sizeOffset &&
                         item.x >= r.x0 && item.x <= r.x2 && item.y >= r.y0 && item.y <= r.y2;
            QQuickItem* label = nullptr;
            // Matched by id rather than by text, as two hits can show the same number at the same
            // time.
            for (QQuickItem* candidate : shownItems(run, "dungeonNumber")) {
                if (candidate->property("uid").toString() == QString::number(item.id)) {
                    label = candidate;
                }
            }
            // How far the number has moved from its starting point by now, in canvas units. Up is
            // positive there, so it is added to y before the flip to screen coordinates.
            const double rise = kelvora::FloatingTexts::pose(item, now).dy;
            // The label's middle, taken through its scale and place, because the number is meant
            // to be centred on its point rather than to start there.
            const QPointF centre =
                label == nullptr
                    ? QPointF()
                    : label->mapToItem(screen, QPointF(label->width() / 2, label->height() / 2));
            // The null test comes before the reads of the label, which it protects. A font's pixel
            // size is a whole number, so it is compared within the tolerance as well.
            right =
                right && label != nullptr &&
                near(label->property("font").value<QFont>().pixelSize(), item.fontSize * unit) &&
                near(centre.x(), item.x * unit) &&
                near(centre.y(), screen->height() - (item.y + rise) * unit);
            wrong += right ? 0 : 1;
            (item.target == kelvora::FuBenFight::kBossName ? boss : hero) += 1;
        }
        // Adds one for the frame however many are left over: three hits with two texts leave next
        // at 2 against 3 and count one wrong.
        wrong += next == floats.size() ? 0 : 1;  // a number the screen never got
    }
    std::printf("dungeon numbers checked: %d on the boss, %d on the hero, %d wrong\n", boss, hero,
                wrong);
    // Both sides must have been hit; a fight with numbers on one portrait would leave the other's
    // placing untested.
    check(boss > 0 && hero > 0 && wrong == 0,
          "each number rises from a point of the portrait it hit at the game's size");
}

void dungeonChecks(ScriptedRun& run, Checks& check) {
    kelvora::PlayerSaveData& p = record(run);
    // Five rebirths open the campaign. With no difficulty cleared yet, the step up to difficulty 2
    // is to be refused, and the win at the end can be seen as a change from 0 to 1.
    p.zhuanShengData.reincarnationCnt = 5;
    p.playerFuBenData.yinBiFuBenMaxNanDu = 0;
    p.meiRiRenWuData.yinBiFuBenAwardCnt = 3;
    // Strong enough that difficulty 1 is a sure win.
    p.zhuanShengData.zhuanShengSTR = 1e7F;
    p.zhuanShengData.zhuanShengCON = 1e7F;
    // The menu's own gated press, so the rebirth count set above is put to the test and not passed
    // by.
    run.bridge.actions()->press("OpenLimit.zhengZhanOpen");
    play(run, 0.7);
    check(tutorialShown(run).empty() && record(run).xinShouJiaoChengData.zhengZhanJieMianJiaoCheng,
          "the campaign's first opening marks its tutorial done and shows none");
    ui::closeTutorial(run.bridge);
    check(shown(run, "campaignEntry6001") != nullptr, "five rebirths open the campaign");
    click(run, "campaignEntry6001");
    play(run, 0.7);
    check(tutorialOnScreen(run, "每日副本教程"),
          "the daily dungeon's first opening shows its tutorial");
    ui::closeTutorial(run.bridge);
    const QVariantMap d = view(run, "MeiRiFuBen");
    showsFields(run, check, d,
                {{"dungeonName", "fuBenNameText", "the daily dungeon shows its name"},
                 {"dungeonRuns", "cntText", "the daily dungeon shows the runs left"}});
    check(shown(run, "dungeonNoReward") == nullptr, "runs left: no word of a spent reward");
    // Changed while the panel is open; the frames played next let its text follow the record.
    p.meiRiRenWuData.yinBiFuBenAwardCnt = 0;
    play(run, 0.4);
    check.equal(textOf(run, "dungeonNoReward"),
                QString::fromUtf8("今日奖励次数已用完，挑战不再获得奖励"),
                "no run left says so before the fight");
    // Given back before the start, since the win below is expected to pay silver.
    p.meiRiRenWuData.yinBiFuBenAwardCnt = 3;
    play(run, 0.4);
    clearTips(run);
    click(run, "dungeonUp");
    play(run, 0.2);
    check(tipShown(run, QString::fromUtf8("需通关当前难度")) &&
              textOf(run, "dungeonDifficulty") == "1",
          "difficulty 2 is refused before difficulty 1 is cleared");
    // Read before the fight, so the silver it pays shows as a difference.
    const float silver = p.yongJiuZiYuanData.yinBi;
    BridgeProbe::scene(run.bridge)
        ->get<kelvora::FuBenFight>()
        .takeFloats();  // this run's numbers only
    click(run, "dungeonStart");
    play(run, 0.1);
    check(shown(run, "dungeonFight") != nullptr, "the start opens the dungeon fight");
    // View and labels are compared with no frame played between, so a hit cannot change the HP
    // from one read to the other.
    showsFields(run, check, view(run, "FuBenFight"),
                {{"FuBenBossHP", "monsterHPText", "the boss HP label is the view's"},
                 {"FuBenPlayerHP", "playerHPText", "the hero HP label is the view's"}});
    // Plays the fight to its end, so the result panel is looked for after this call.
    dungeonNumberChecks(run, check);
    play(run, 0.3);
    // Fetched once the result is up, because the reward text belongs to the finished run.
    const QVariantMap f = view(run, "FuBenFight");
    check(shown(run, "dungeonResult") != nullptr, "the run ends on the result panel");
    check.equal(textOf(run, "dungeonResultText"), QString::fromUtf8("战斗胜利"),
                "difficulty 1 is won");
    check.equal(textOf(run, "dungeonRewardText"), f.value("jiangLiText").toString(),
                "the reward text is the view's");
    check(p.yongJiuZiYuanData.yinBi > silver && p.playerFuBenData.yinBiFuBenMaxNanDu == 1,
          "the win pays silver and clears difficulty 1");
    closeAll(run);
}

// Stands in for the gift service. It looks for the exact JSON text, without blanks after the
// colon, and a body without it gets the 403 that the panel is to report as failed.
kelvora::testing::TestResponse giftService(const kelvora::testing::TestRequest& request) {
    if (request.body.find(R"("gift_code":"GOLD")") != std::string::npos) {
        return {200, R"({"activity_id":"act-A"})"};
    }
    return {403, R"({"error":"used"})"};
}

}  // namespace

// Returns the tally of checks. The server has to live until the gift group is done, and the game
// gets its settings before it is started.
int panelsBSelfTest(ScriptedRun& run) {
    Checks check;
    // The process id in the name keeps two runs at the same time out of each other's folder.
    const QString dir = QDir::temp().filePath(
        QString("kelvora-panels-b-%1").arg(QCoreApplication::applicationPid()));
    kelvora::testing::TlsTestServer server(dir.toStdString(), giftService, 4,
                                           std::chrono::seconds(120));
    kelvora::BuildSettings settings;
    settings.storeClientId = "testclientid000000";
    settings.giftCodeNonce = "n0nc3";
    // The address and the certificate file come from the running server, so it is made before
    // these settings.
    settings.giftCodeUrl = server.url();
    settings.giftCodeCaFile = server.caFile();
    // Both limits stay below the five seconds that the gift checks wait for an answer.
    settings.giftCodeConnectTimeoutMs = 2000;
    settings.giftCodeTotalTimeoutMs = 3000;
    for (size_t i = 0; i < kelvora::kGiftActivityCount; ++i) {
        // Index 0 gives act-A, 1 gives act-B and so on. The first has to match the id that
        // giftService() answers with.
        settings.giftActivityIds[i] = std::string("act-") + static_cast<char>('A' + i);
    }
    BridgeProbe::setBuildSettings(run.bridge, settings);
    ui::playPastStart(run.bridge);
    check(run.bridge.start()->state() == GameStart::State::Main,
          "the game reaches its main screen");
    // The groups below dereference the main scene, so without the main screen the run ends here
    // with the failure counted.
    if (run.bridge.start()->state() != GameStart::State::Main) {
        return check.finish();
    }
    ui::closeTutorial(run.bridge);
    play(run, 1.0);

    codexChecks(run, check);
    achievementChecks(run, check);
    // Has to come before the artifact group, which opens and upgrades the artifact bought here.
    shopChecks(run, check);
    artifactChecks(run, check);
    signChecks(run, check);
    adChecks(run, check);
    giftChecks(run, check, server);
    dungeonChecks(run, check);

    const QStringList warnings = collectedWarnings();
    // Looked at after the groups have run, so a warning raised in one of them counts. However many
    // there are, they make one failed check.
    check(warnings.isEmpty(), "no QML warnings");
    for (const auto& w : warnings) {
        std::cout << "  warning: " << w.toStdString() << '\n';
    }
    QDir(dir).removeRecursively();
    return check.finish();
}

namespace {

bool shoot(ScriptedRun& run, const QString& dir, const QString& name) {
    return ui::shoot(run.window, dir, name);
}

}  // namespace

// Takes pictures in the order of their names and counts no failures. Where a cell or an input is
// not found, its step is passed over and the later panels are still visited.
void shootPanelsB(ScriptedRun& run, const QString& dir) {
    QDir().mkpath(dir);
    midgame::someWeeksIn(run.bridge);
    closeAll(run);
    // A panel opened and its tutorial stepped past; most pictures come then.
    const auto settle = [&] {
        // The wait gives the panel and its tutorial time to come up, as a tutorial that appeared
        // after the close would cover the picture. The shorter one after it lets the tutorial go.
        play(run, 0.8);
        ui::closeTutorial(run.bridge);
        play(run, 0.2);
    };
    const auto settled = [&](const QString& name) {
        settle();
        shoot(run, dir, name);
    };

    open(run, "TuJian");
    settled("b01-codex");
    // The first entry that opens (a masked one does not).
    QQuickItem* entry = nullptr;
    // The cell itself says whether it takes a click. Without such a cell the detail picture is
    // left out.
    for (QQuickItem* each : ui::shownItems(run.window, "codexCell")) {
        if (each->property("clickable").toBool()) {
            entry = each;
            break;
        }
    }
    if (entry != nullptr) {
        clickItem(run, entry);
        settled("b02-codex-detail");
    }
    closeAll(run);

    open(run, "ChengJiu");
    settled("b03-achievements");
    closeAll(run);

    run.bridge.actions()->press("OpenLimit.shenQiOpen");
    settled("b04-artifacts");
    if (QQuickItem* cell = shown(run, "artifactCell")) {
        clickItem(run, cell->findChild<QQuickItem*>("artifactMore"));
        settled("b05-artifact-detail");
    }
    closeAll(run);

    run.bridge.actions()->press("OpenLimit.zhengZhanOpen");
    settled("b06-campaign");
    click(run, "campaignEntry6001");
    settled("b07-daily-dungeon");
    click(run, "dungeonStart");
    // Long enough for the fight to be under way in the picture, which is taken before the wait for
    // its result.
    play(run, 1.6);
    shoot(run, dir, "b08-dungeon-fight");
    // Plays the fight out, for 5400 frames at most, so that the next picture shows the result
    // panel.
    for (int i = 0; i < 60 * 90 && !view(run, "FuBenFight").value("jieSuanVisible").toBool(); ++i) {
        play(run, kFrame);
    }
    play(run, 0.3);
    shoot(run, dir, "b09-dungeon-result");
    // Leaves the fight by its own action before the common close is sent to the panels.
    run.bridge.actions()->press("FuBenFight.Leave");
    closeAll(run);

    run.bridge.actions()->press("UIQieHuan.SwitchTab", {"5"});
    settled("b10-shop-copper");
    run.bridge.actions()->press("ShangDian.ShowJinBiLan");
    settled("b11-shop-gold");
    // Adds gold before the purchase below, so that the reward box has something to show.
    record(run).yongJiuZiYuanData.jinBi += 10'000;
    run.bridge.actions()->press("ShangDian.gouMaiShangPin", {"50202"});
    settled("b12-shop-reward");
    run.bridge.actions()->press("ShangDian.CloseHuoDeKuang");
    run.bridge.actions()->press("ShangDian.ShowShenBingDianLan");
    settled("b13-shop-divine");
    closeAll(run);

    open(run, "Sign");
    // The tutorial is stepped past without a picture; the first one is taken after the sign-in.
    settle();
    run.bridge.actions()->press("Sign.OnSignClick");
    play(run, 0.1);
    // Taken a moment after the press, while the tip is still up; the next picture waits until it
    // has faded.
    shoot(run, dir, "b14a-sign-in-tip");
    clearTips(run);
    shoot(run, dir, "b14-sign-in");
    run.bridge.actions()->press("Sign.CloseXiangXi");
    closeAll(run);

    open(run, "RewardedAdsButton");
    settled("b15-ads");
    run.bridge.actions()->press("RewardedAdsButton.PlayRewardVideoAd");
    // Stops part of the way through, so the video is still on the screen in the picture.
    play(run, 1.2);
    shoot(run, dir, "b16-ads-video");
    // Plays on after the picture so the video can run its course before the panels are closed.
    play(run, 5.0);
    closeAll(run);

    open(run, "LiBao");
    settle();
    // Puts the code into the box for the picture. The press below carries the code itself and does
    // not depend on the input being found.
    if (QQuickItem* input = shown(run, "giftCodeInput")) {
        input->setProperty("text", "KV-2026-SPRING");
    }
    run.bridge.actions()->press("LiBao.DuiHuan", {"KV-2026-SPRING"});
    play(run, 0.5);
    shoot(run, dir, "b17-gift-code");
    closeAll(run);
}
