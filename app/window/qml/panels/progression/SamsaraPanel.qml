import QtQuick
import Kelvora

// Samsara: the quality distributions of this and of the next cycle, the
// unique-drop chances, the success chance and the material cost.
PanelFrame {
    id: panel
    objectName: "samsaraPanel"
    panelName: "LunHui"
    title: "轮回"
    panelHeight: 800
    viewName: "LunHui"
    readonly property var names: v.pinZhiText !== undefined ? v.pinZhiText : []
    readonly property var now: v.dangQianLunHuiText !== undefined ? v.dangQianLunHuiText : []
    readonly property var next: v.xiaCiLunHuiText !== undefined ? v.xiaCiLunHuiText : []
    readonly property var slots: v.caiLiaoGos !== undefined ? v.caiLiaoGos : []
    onVisibleChanged: {
        // The press's refresh reads the view: no read of its own before it.
        if (visible) {
            Game.actions.press("LunHui.RefreshPanel", [])
        }
    }

    Rectangle {
        id: table
        objectName: "samsaraNow"
        width: parent.width
        height: 52 + 8 * 30 + 40
        radius: 10
        color: "#15102a"
        border.color: "#3d3252"
        Row {
            x: 14; y: 12
            Text { width: 130; text: "品质"; color: "#b9aed0"; font.pixelSize: 17 }
            Text { width: 140; text: "当前轮回"; color: "#f6d98c"; font.pixelSize: 17; font.bold: true }
            Text { width: 140; text: "下次轮回"; color: "#8fe08a"; font.pixelSize: 17; font.bold: true }
        }
        Column {
            x: 14; y: 46
            spacing: 4
            Repeater {
                model: panel.now.length
                Row {
                    id: entry
                    required property int index
                    height: 26
                    Text {
                        width: 130
                        textFormat: Text.StyledText
                        text: GameText.html(panel.names.length > entry.index ? panel.names[entry.index] : "")
                        font.pixelSize: 17; font.bold: true
                    }
                    Text {
                        objectName: "samsaraNow" + entry.index
                        width: 140
                        text: panel.now[entry.index]
                        color: "#f6ead0"; font.pixelSize: 17
                    }
                    Text {
                        objectName: "samsaraNext" + entry.index
                        width: 140
                        text: panel.next.length > entry.index ? panel.next[entry.index] : ""
                        color: "#f6ead0"; font.pixelSize: 17
                    }
                }
            }
            Row {
                height: 26
                Text { width: 130; text: "独特装备"; color: "#9C8B3C"; font.pixelSize: 17; font.bold: true }
                Text { width: 140; text: panel.v.dangQianLunHuiDuTeText || ""; color: "#f6ead0"; font.pixelSize: 15 }
                Text { width: 140; text: panel.v.xiaCiLunHuiDuTeText || ""; color: "#f6ead0"; font.pixelSize: 15 }
            }
        }
    }

    Row {
        id: chance
        anchors.top: table.bottom
        anchors.topMargin: 12
        spacing: 10
        Text { text: "成功率"; color: "#b9aed0"; font.pixelSize: 19 }
        Text {
            objectName: "samsaraChance"
            text: panel.v.lunHuiGaiLv || ""
            color: "#f6d98c"; font.pixelSize: 19; font.bold: true
        }
    }
    Grid {
        id: cost
        objectName: "samsaraCost"
        anchors.top: chance.bottom
        anchors.topMargin: 10
        columns: 7
        spacing: 4
        Repeater {
            model: 7
            Item {
                id: entry2
                required property int index
                readonly property var slot: panel.slots.length > entry2.index ? panel.slots[entry2.index] : ({})
                width: 59; height: 86
                opacity: slot.visible === true ? 1 : 0
                Rectangle { width: 59; height: 59; radius: 8; color: "#241c3a"; border.color: "#3d3252" }
                Image {
                    // Drawn off the UI thread: a picture seen for the first time must not
                    // hold up the frame that shows it.
                    asynchronous: true
                    x: 6; y: 6; width: 47; height: 47
                    source: "image://icons/icon/" + (40001 + entry2.index)
                    sourceSize.width: 96; sourceSize.height: 96
                }
                Text {
                    objectName: "samsaraCost" + entry2.index
                    y: 62; width: 59
                    horizontalAlignment: Text.AlignHCenter
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 9
                    text: parent.slot.countText || ""
                    color: parent.slot.lack === true ? "#ff5a4a" : "#f6ead0"; font.pixelSize: 13
                }
            }
        }
    }

    GameButton {
        objectName: "samsaraStart"
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        implicitWidth: 200; implicitHeight: 50; fontSize: 22
        text: "开始轮回"
        tone: "#6b4a1a"
        onClicked: {
            Game.actions.press("LunHui.StartLunHui", [])
            // A failed attempt spent the materials: show what is left.
            if (panel.visible && Game.panels.state("LunHui").shown)
                Game.actions.press("LunHui.RefreshPanel", [])
        }
    }
}
