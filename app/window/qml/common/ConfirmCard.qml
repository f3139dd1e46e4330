import QtQuick
import Kelvora

// What cannot be undone is asked here first, then what it did is told
// here: the game's view "QueRen" gives every text; yes and no go back to it.
Item {
    id: card
    objectName: "confirmCard"
    readonly property var st: Game.panels.state("QueRen")
    readonly property var view_: Game.panels.view("QueRen")
    readonly property var v: view_.data
    Binding { target: card.view_; property: "active"; value: card.visible }
    visible: st !== undefined && st.shown
    anchors.fill: parent
    z: 40

    Rectangle {
        anchors.fill: parent
        color: "#000000"; opacity: 0.6
        MouseArea { anchors.fill: parent }
    }
    Rectangle {
        id: plate
        width: 440
        height: body.implicitHeight + 120
        anchors.centerIn: parent
        scale: card.st !== undefined ? card.st.scale : 1
        radius: 16
        color: "#241c3a"
        border.color: card.v.done === true ? "#7ad36a" : "#d8b25a"
        border.width: 2
        Column {
            id: body
            x: 24; y: 20
            width: parent.width - 48
            spacing: 10
            Text {
                objectName: "confirmTitle"
                anchors.horizontalCenter: parent.horizontalCenter
                text: card.v.title || ""
                color: "#f6d98c"; font.pixelSize: 24; font.bold: true
            }
            Repeater {
                model: card.v.lines || []
                Text {
                    required property var modelData
                    width: body.width
                    wrapMode: Text.Wrap
                    textFormat: Text.StyledText
                    text: GameText.html(modelData)
                    color: "#e4dcf0"; font.pixelSize: 17
                }
            }
            Repeater {
                model: card.v.warnings || []
                Text {
                    required property var modelData
                    objectName: "confirmWarning"
                    width: body.width
                    wrapMode: Text.Wrap
                    textFormat: Text.StyledText
                    text: GameText.html(modelData)
                    color: "#ff6a5a"; font.pixelSize: 17; font.bold: true
                }
            }
        }
        Row {
            anchors.bottom: parent.bottom; anchors.bottomMargin: 18
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 18
            GameButton {
                objectName: "confirmYes"
                visible: card.v.canConfirm === true
                text: card.v.yesText || ""
                tone: "#6b2a3a"
                onClicked: Game.actions.press("QueRen.yes", [])
            }
            GameButton {
                objectName: "confirmNo"
                text: card.v.noText || ""
                tone: "#2f3f5a"
                onClicked: Game.actions.press("QueRen.no", [])
            }
        }
    }
}
