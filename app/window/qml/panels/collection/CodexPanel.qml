import QtQuick
import Kelvora

// The monster codex: map tabs, a recycling grid of the page's cells (masked
// while locked, marked when a level-up is ready) and the detail view.
PanelFrame {
    id: codex
    panelName: "TuJian"
    title: "图鉴"
    panelHeight: 820
    viewName: "TuJian"
    readonly property var x_: v.xiangQing || ({})
    readonly property int page: v.curX !== undefined && v.curX > 0 ? v.curX : 1
    property bool detailOpen: false

    // Both presses, then one refresh that reads the view.
    onVisibleChanged: {
        if (visible) {
            detailOpen = false
            Game.actions.pressAll([["TuJian.OnEnable", []], ["TuJian.RefreshTuJianPanel", [String(page)]]])
        }
    }

    // Tabs of the towers with a first victory; the others stay hidden.
    Flow {
        id: tabs
        objectName: "codexTabs"
        width: parent.width
        spacing: 6
        Repeater {
            // A fixed count: a fresh array from each refresh would rebuild the tabs.
            model: 10
            GameButton {
                id: entry
                required property int index
                objectName: "codexTab" + (entry.index + 1)
                visible: (codex.v.tuJianQieHuan || [])[entry.index] === true
                implicitWidth: 82  // five tower names a row
                implicitHeight: 34
                fontSize: 15
                text: (codex.v.tuJianQieHuanText || [])[entry.index] || ""
                tone: codex.page === entry.index + 1 ? "#7a5a1e" : "#3a2f58"
                onClicked: Game.actions.press("TuJian.RefreshTuJianPanel", [String(entry.index + 1)])
            }
        }
    }

    CellGrid {
        id: grid
        objectName: "codexGrid"
        anchors.top: tabs.bottom
        anchors.topMargin: 10
        anchors.bottom: parent.bottom
        width: parent.width
        perRow: 4
        cellHeight: 130
        // Bound for good, so its cells are made with the panel; the list's
        // rows wait while the panel is hidden.
        source: Game.panels.list("TuJian." + codex.page)
        delegate: Item {
            id: cell
            objectName: "codexCell"
            implicitWidth: 110
            implicitHeight: 130
            required property int row
            required property int column
            required property bool present
            required property string tuPian
            required property string waiKuang
            required property string lvText
            required property bool zheZhao
            required property bool clickable
            required property bool upLv
            visible: present
            Rectangle {
                id: plate
                width: 96; height: 96
                y: 8  // room for the marker above the first row
                anchors.horizontalCenter: parent.horizontalCenter
                radius: 10
                color: "#2a2140"
                border.color: "#4b3d66"
                Image {
                    anchors.fill: parent
                    anchors.margins: 10
                    source: cell.tuPian !== "" ? "image://icons/" + cell.tuPian : ""
                    sourceSize.width: 96; sourceSize.height: 96
                    asynchronous: true
                }
                Image {
                    anchors.fill: parent
                    source: cell.waiKuang !== "" ? "image://icons/" + cell.waiKuang : ""
                    sourceSize.width: 96; sourceSize.height: 96
                    asynchronous: true
                }
                Rectangle {
                    objectName: "codexMask"
                    anchors.fill: parent
                    radius: 10
                    visible: cell.zheZhao
                    color: "#d0080610"
                    Text {
                        anchors.centerIn: parent
                        text: "?"
                        color: "#6b6074"
                        font.pixelSize: 40
                        font.bold: true
                    }
                }
                Rectangle {
                    objectName: "codexUpMarker"
                    visible: cell.upLv
                    anchors.right: parent.right
                    anchors.top: parent.top
                    anchors.margins: -4
                    width: 26; height: 26; radius: 13
                    color: "#2f9e44"
                    border.color: "#c8ffc0"
                    Text { anchors.centerIn: parent; text: "↑"; color: "#ffffff"; font.pixelSize: 17; font.bold: true }
                }
                MouseArea {
                    anchors.fill: parent
                    enabled: cell.clickable
                    onClicked: {
                        // Shown once the game's view says so: the view is read
                        // again after the press, not inside it.
                        codex.detailOpen = true
                        Game.actions.press("TuJianShuJu.XiangQing", [String(grid.indexOf(cell.row, cell.column))])
                    }
                }
            }
            Text {
                anchors.top: plate.bottom
                anchors.topMargin: 3
                anchors.horizontalCenter: parent.horizontalCenter
                text: cell.lvText
                color: cell.zheZhao ? "#6b6074" : "#f6ead0"
                font.pixelSize: 15
            }
        }
    }

    // The detail view of the entry last opened.
    Rectangle {
        objectName: "codexDetail"
        visible: codex.detailOpen && codex.x_.visible === true
        anchors.centerIn: parent
        width: parent.width
        height: 460
        radius: 14
        color: "#241c3a"
        border.color: "#d8b25a"
        border.width: 2
        MouseArea { anchors.fill: parent }
        Item {
            id: portrait
            x: 20; y: 24
            width: 120; height: 120
            Rectangle { anchors.fill: parent; radius: 12; color: "#2a2140" }
            Image {
                // Drawn off the UI thread: a picture seen for the first time must not
                // hold up the frame that shows it.
                asynchronous: true
                anchors.fill: parent; anchors.margins: 12
                source: codex.x_.tuPian ? "image://icons/" + codex.x_.tuPian : ""
                sourceSize.width: 128; sourceSize.height: 128
            }
            Image {
                asynchronous: true
                anchors.fill: parent
                source: codex.x_.waiKuang ? "image://icons/" + codex.x_.waiKuang : ""
                sourceSize.width: 128; sourceSize.height: 128
            }
        }
        Column {
            anchors.left: portrait.right
            anchors.leftMargin: 18
            anchors.right: parent.right
            anchors.rightMargin: 16
            y: 26
            spacing: 8
            Text { objectName: "codexDetailName"; text: codex.x_.nameText || ""; color: "#f6d98c"; font.pixelSize: 24; font.bold: true; width: parent.width; elide: Text.ElideRight }
            Text { objectName: "codexDetailQuality"; textFormat: Text.StyledText; text: GameText.html(codex.x_.pinZhiText || ""); color: "#d9d0e8"; font.pixelSize: 18 }
            Text { objectName: "codexDetailLevel"; text: codex.x_.lvText || ""; color: "#d9d0e8"; font.pixelSize: 18 }
        }
        Column {
            x: 20
            y: 166
            width: parent.width - 40
            spacing: 12
            Text { text: "熟练度"; color: "#b9aed0"; font.pixelSize: 16 }
            Item {
                width: parent.width; height: 26
                ProgressBar { anchors.fill: parent; value: codex.x_.sliderValue || 0; fillColor: "#6fb4ff" }
                Text {
                    objectName: "codexDetailSlider"
                    anchors.centerIn: parent
                    text: codex.x_.sliderText || ""
                    color: "#ffffff"; font.pixelSize: 15; font.bold: true
                    style: Text.Outline; styleColor: "#000000"
                }
            }
            Text { objectName: "codexDetailKills"; text: codex.x_.killCntText || ""; color: "#d9d0e8"; font.pixelSize: 18 }
            Text { objectName: "codexDetailBonus"; text: codex.x_.zengFuText || ""; color: "#8fe08a"; font.pixelSize: 18 }
            Text { objectName: "codexDetailNext"; text: codex.x_.nextText || ""; color: "#f6c453"; font.pixelSize: 16 }
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 20
            spacing: 24
            GameButton {
                objectName: "codexLevelUp"
                readonly property bool ready: codex.x_.shengJiReady === true
                text: "升级"
                implicitWidth: 140
                tone: ready ? "#2f6b3a" : "#4a4452"
                opacity: ready ? 1 : 0.55
                onClicked: Game.actions.press("TuJian.TuJianShengJi", [])
            }
            GameButton {
                text: "返回"
                implicitWidth: 140
                onClicked: codex.detailOpen = false
            }
        }
    }
}
