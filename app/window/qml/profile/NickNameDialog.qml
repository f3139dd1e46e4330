import QtQuick
import Kelvora

// The nickname dialog; the game checks the length and says why it refuses.
Item {
    id: dialog
    readonly property var state_: Game.panels.state("NickName")
    visible: state_ !== undefined && state_.shown
    anchors.fill: parent
    z: 30
    Rectangle { anchors.fill: parent; color: "#000000"; opacity: 0.5; MouseArea { anchors.fill: parent } }
    Rectangle {
        width: 420; height: 250
        anchors.centerIn: parent
        scale: dialog.state_ !== undefined ? dialog.state_.scale : 1
        radius: 14
        color: "#1d1730"
        border.color: "#d8b25a"; border.width: 2
        Column {
            anchors.centerIn: parent
            spacing: 16
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "修改昵称"; color: "#f6d98c"; font.pixelSize: 24; font.bold: true
            }
            Rectangle {
                width: 340; height: 48; radius: 8
                color: "#0f0b18"; border.color: "#5b4c73"
                TextInput {
                    id: input
                    objectName: "nickInput"
                    anchors.fill: parent
                    anchors.margins: 10
                    color: "#ffffff"
                    font.pixelSize: 22
                    clip: true
                    verticalAlignment: TextInput.AlignVCenter
                }
            }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 20
                GameButton { text: "取消"; tone: "#4a2a3a"; onClicked: Game.actions.closePanel("NickName") }
                GameButton { objectName: "nickConfirm"; text: "确定"; onClicked: Game.actions.renameHero(input.text) }
            }
        }
    }
}
