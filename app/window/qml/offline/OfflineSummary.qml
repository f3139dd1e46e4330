import QtQuick
import Kelvora

// What the stored offline fights brought, as the game wrote it: a tile a
// line, each with its picture, the numbers counting up as the card opens.
PanelFrame {
    id: summary
    panelName: "LiXianShouYi"
    title: "离线收益"
    panelHeight: 660
    readonly property var v: Game.panels.main.LiXianShouYi !== undefined ? Game.panels.main.LiXianShouYi : ({})
    readonly property string text_: v.liXianShouYiText !== undefined ? v.liXianShouYiText : ""
    readonly property var rewards: v.rewards !== undefined ? v.rewards : []
    visible: v.visible === true || (state_ !== undefined && state_.shown)
    onVisibleChanged: if (visible) countUps.play()
    onRewardsChanged: if (visible) countUps.play()

    QtObject {
        id: countUps
        signal play()
    }
    Text {
        objectName: "offlineText"
        visible: false
        text: summary.text_
    }
    Flickable {
        width: parent.width
        height: parent.height - 70
        contentHeight: tiles.height
        clip: true
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.StopAtBounds
        Flow {
            id: tiles
            width: parent.width
            spacing: 8
            Repeater {
                model: summary.rewards
                Rectangle {
                    id: entry
                    required property int index
                    required property var modelData
                    // The four counted lines side by side, what follows in a list.
                    readonly property bool counted: entry.index < 4
                    width: counted ? (tiles.width - 8) / 2 : tiles.width
                    height: counted ? 104 : 54
                    radius: 12
                    color: counted ? "#2e2450" : "#241c38"
                    border.color: counted ? "#d8b25a" : "#4a3d66"
                    Image {
                        id: icon
                        x: 10
                        y: entry.counted ? 10 : (entry.height - height) / 2
                        width: entry.counted ? 44 : 36; height: width
                        source: "image://icons/" + entry.modelData.icon
                        sourceSize.width: 64; sourceSize.height: 64
                    }
                    CountUpText {
                        id: line
                        objectName: "offlineReward" + entry.index
                        x: entry.counted ? 10 : icon.x + icon.width + 12
                        y: entry.counted ? icon.y + icon.height + 8 : (entry.height - height) / 2
                        width: entry.width - x - 10
                        wrapMode: Text.WrapAnywhere
                        maximumLineCount: 2
                        finalText: entry.modelData.text
                        color: "#f6ead0"; font.pixelSize: entry.counted ? 18 : 18
                        font.bold: entry.counted
                        Connections {
                            target: countUps
                            function onPlay() { line.play() }
                        }
                        Component.onCompleted: if (summary.visible) line.play()
                    }
                }
            }
        }
    }
    Text {
        visible: summary.rewards.length === 0
        width: parent.width
        y: 40
        horizontalAlignment: Text.AlignHCenter
        text: Game.panels.has("LiXianShouYi") ? "暂无离线收益" : "离线收益尚未开放"
        color: "#9a90b0"; font.pixelSize: 18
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
