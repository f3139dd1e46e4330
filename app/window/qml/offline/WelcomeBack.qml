import QtQuick
import Kelvora

// The card a returning player meets while stored fights wait: how long they
// were away and how many fights are stored, as the game wrote it.
PanelFrame {
    id: welcome
    panelName: "HuanYingHuiLai"
    title: v.title !== undefined ? v.title : ""
    panelHeight: 320
    z: 22
    readonly property var v: Game.panels.main.HuanYingHuiLai !== undefined ? Game.panels.main.HuanYingHuiLai : ({})
    readonly property var lines: v.lines !== undefined ? v.lines : []
    visible: v.visible === true && (state_ !== undefined && state_.shown)

    Column {
        width: parent.width
        spacing: 10
        Repeater {
            model: welcome.lines
            Text {
                id: entry
                required property int index
                required property var modelData
                objectName: "welcomeLine" + entry.index
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: entry.modelData
                color: entry.index === 0 ? "#f6d98c" : "#f6ead0"
                font.pixelSize: entry.index === 0 ? 24 : 19
                font.bold: entry.index === 0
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
