/*
 * Every 100 ms a timer turns the bridge's current state and the on-screen places of a fixed list
 * of controls into one JSON object, and a file at a given path is replaced with it. Another
 * process can follow the window by reading that file again and again. Each report is built from
 * scratch; only the running count carries over from one to the next.
 */
#include "WindowReport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <cmath>

#include "BridgeProbe.h"
#include "GameBridge.h"
#include "ShownItems.h"

namespace {

// The controls the check clicks.
const char* const kControls[] = {
    "tab1",         "tab2",           "tab3",           "tab4",         "tab5",
    "liXianToggle", "settingsButton", "avatarButton",   "renameButton", "nickInput",
    "nickConfirm",  "materialPage",   "talentPage",     "menu_TuJian",  "shopOpenSign",
    "welcomeOk",    "tutorialNext",   "startNoticesOk", "tutorialSkip",
};

// Views whose flags and short words tell that a press arrived.
const char* const kViews[] = {"BeiBao", "PlayerAttributePanel"};

}  // namespace

WindowReport::WindowReport(GameBridge& bridge, QQuickWindow* window, QString path)
    : bridge_(bridge), window_(window), path_(std::move(path)) {
    connect(&timer_, &QTimer::timeout, this, [this] { write(); });
    // The first report comes 100 ms after construction, and only while the event loop runs.
    timer_.start(100);
}

void WindowReport::write() {
    QJsonObject report;
    report["state"] = GameStart::stateName(bridge_.start()->state());
    report["tab"] = bridge_.panels()->currentTab();
    // Counts up before the file is opened, so a reader can tell a fresh report from one it has
    // already read.
    report["written"] = ++written_;
    report["presses"] = BridgeProbe::pressesAnswered(bridge_);
    const QVariantMap tutorial = bridge_.panels()->tutorial();
    // An empty string means no tutorial is showing.
    report["tutorial"] =
        tutorial.value("shown").toBool() ? tutorial.value("module").toString() : QString();
    QJsonArray shown;
    bool moving = false;
    const QVariantMap panels = bridge_.panels()->shown();
    for (auto it = panels.begin(); it != panels.end(); ++it) {
        const QVariantMap panel = it.value().toMap();
        if (panel.value("shown").toBool()) {
            shown.append(it.key());
            // Open panels rest at scale 1; controls mid-tween are not where
            // a click will find them.
            moving = moving || std::abs(panel.value("scale").toDouble() - 1.0) > 1e-3;
        }
    }
    report["shown"] = shown;
    report["moving"] = moving;
    report["liXianToggle"] = bridge_.fight()->view().value("liXianToggle").toBool();
    report["name"] = bridge_.fight()->view().value("nameText").toString();
    QJsonObject views;
    // Only booleans and strings of at most 39 characters are kept; numbers, lists and longer texts
    // are dropped, which keeps the report small.
    for (const char* name : kViews) {
        QJsonObject flags;
        const QVariantMap view = bridge_.panels()->panel(QString::fromLatin1(name)).toMap();
        for (auto it = view.begin(); it != view.end(); ++it) {
            if (it.value().typeId() == QMetaType::Bool) {
                flags[it.key()] = it.value().toBool();
            } else if (it.value().typeId() == QMetaType::QString &&
                       it.value().toString().size() < 40) {
                flags[it.key()] = it.value().toString();
            }
        }
        views[QString::fromLatin1(name)] = flags;
    }
    report["views"] = views;
    // Every line of the start cards, as the player reads them.
    QJsonArray startLines;
    // Without such a panel or notices the conversions give empty containers, so startLines is then
    // an empty array.
    const QVariantMap start = bridge_.panels()->panel(QStringLiteral("StartNotices")).toMap();
    for (const QVariant& card : start.value(QStringLiteral("notices")).toList()) {
        for (const QVariant& line : card.toMap().value(QStringLiteral("lines")).toList()) {
            startLines.append(line.toString());
        }
    }
    report["startLines"] = startLines;
    QJsonObject controls;
    for (const char* name : kControls) {
        QQuickItem* item = firstShown(window_->contentItem(), QString::fromLatin1(name));
        // A control that is not found gets no entry, so a reader must check for the key before
        // using its rectangle.
        if (item == nullptr) {
            continue;
        }
        // Scene coordinates include the offsets and scales of the parents: an item at x 10 in a
        // parent at x 100, unscaled, is reported at 110.
        const QRectF r = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        controls[QString::fromLatin1(name)] = QJsonArray{r.x(), r.y(), r.width(), r.height()};
    }
    report["controls"] = controls;
    QFile file(path_ + ".tmp");
    if (file.open(QIODevice::WriteOnly)) {
        file.write(QJsonDocument(report).toJson(QJsonDocument::Compact));
        file.close();
        // QFile::rename does not overwrite, so the old report goes first. The path is briefly
        // absent, and a reader should then try again.
        QFile::remove(path_);
        file.rename(path_);
    }
}
