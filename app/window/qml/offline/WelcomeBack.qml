import QtQuick
import Kelvora

// The card a returning player meets while stored fights wait: how long they
// were away and how many fights are stored, as the game wrote it, each line
// beside its picture; the stored fights count up as the card opens.
PanelFrame {
    id: welcome
    panelName: "HuanYingHuiLai"
    title: v.title !== undefined ? v.title : ""
    panelHeight: 420
    z: 22
    readonly property var v: Game.panels.main.HuanYingHuiLai !== undefined ? Game.panels.main.HuanYingHuiLai : ({})
    readonly property var lines: v.lines !== undefined ? v.lines : []
    readonly property var icons: v.icons !== undefined ? v.icons : []
    visible: v.visible === true && (state_ !== undefined && state_.shown)
    onVisibleChanged: if (visible) countUps.play()

    QtObject {
        id: countUps
        signal play()
    }
    Column {
        width: parent.width
        spacing: 10
        Repeater {
            model: welcome.lines
            Rectangle {
                id: entry
                required property int index
                required property var modelData
                readonly property bool first: entry.index === 0
                width: parent.width
                height: first ? 74 : 58
                radius: 12
                color: first ? "#3a2f58" : "#241c38"
                border.color: first ? "#d8b25a" : "#4a3d66"
                Image {
                    id: icon
                    x: 12
                    anchors.verticalCenter: parent.verticalCenter
                    width: entry.first ? 50 : 40; height: width
                    source: entry.index < welcome.icons.length ? "image://icons/" + welcome.icons[entry.index] : ""
                    sourceSize.width: 64; sourceSize.height: 64
                }
                CountUpText {
                    id: line
                    objectName: "welcomeLine" + entry.index
                    anchors.left: icon.right; anchors.leftMargin: 12
                    anchors.right: parent.right; anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    wrapMode: Text.Wrap
                    finalText: entry.modelData
                    color: entry.first ? "#f6d98c" : "#f6ead0"
                    font.pixelSize: entry.first ? 24 : 19
                    font.bold: entry.first
                    Connections {
                        target: countUps
                        enabled: entry.index === welcome.v.countUp
                        function onPlay() { line.play() }
                    }
                    Component.onCompleted: if (welcome.visible && entry.index === welcome.v.countUp) line.play()
                }
            }
        }
    }
    GameButton {
        objectName: "welcomeOk"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        implicitWidth: 160
        text: "好的"
        onClicked: Game.actions.press("CalculateOfflineEarnings.CloseWelcome", [])
    }
}
