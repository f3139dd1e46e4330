import QtQuick
import Kelvora

// What the stored offline fights brought, as the game wrote it, one line a row.
PanelFrame {
    id: summary
    panelName: "LiXianShouYi"
    title: "离线收益"
    panelHeight: 660
    readonly property var v: Game.panels.main.LiXianShouYi !== undefined ? Game.panels.main.LiXianShouYi : ({})
    readonly property string text_: v.liXianShouYiText !== undefined ? v.liXianShouYiText : ""
    readonly property var lines: text_.split("\n").filter(function (l) { return l !== "" })
    readonly property var more: v.moreLines !== undefined ? v.moreLines : []
    visible: v.visible === true || (state_ !== undefined && state_.shown)

    Text {
        objectName: "offlineText"
        visible: false
        text: summary.text_
    }
    Column {
        width: parent.width
        spacing: 10
        Repeater {
            model: summary.lines
            Rectangle {
                id: entry
                required property int index
                required property var modelData
                width: parent.width
                height: 40
                radius: 10
                color: entry.index % 2 === 0 ? "#2a2142" : "#241c38"
                border.color: "#4a3d66"
                Rectangle {
                    x: 12
                    anchors.verticalCenter: parent.verticalCenter
                    width: 8; height: 8; radius: 4
                    color: "#e0b654"
                }
                Text {
                    x: 30
                    anchors.verticalCenter: parent.verticalCenter
                    text: entry.modelData
                    color: "#f6ead0"; font.pixelSize: 20
                }
            }
        }
        // The level to come, the copper and each material, as chips.
        Flow {
            width: parent.width
            spacing: 6
            Repeater {
                model: summary.more
                Rectangle {
                    id: entry2
                    required property int index
                    required property var modelData
                    width: chip.implicitWidth + 22
                    height: 32
                    radius: 16
                    color: entry2.index < 2 ? "#3a2f58" : "#243040"
                    border.color: entry2.index < 2 ? "#d8b25a" : "#4f6a8a"
                    Text {
                        id: chip
                        objectName: "offlineMore" + entry2.index
                        anchors.centerIn: parent
                        text: entry2.modelData
                        color: "#f6ead0"; font.pixelSize: 17
                    }
                }
            }
        }
        Text {
            visible: summary.lines.length === 0
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: Game.panels.has("LiXianShouYi") ? "暂无离线收益" : "离线收益尚未开放"
            color: "#9a90b0"; font.pixelSize: 18
        }
    }
    GameButton {
        objectName: "offlineCollect"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        implicitWidth: 160
        text: "领取"
        onClicked: {
            Game.actions.press("CalculateOfflineEarnings.CloseSummary", [])
            Game.actions.closePanel("LiXianShouYi")
        }
    }
}
