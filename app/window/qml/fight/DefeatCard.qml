import QtQuick
import Kelvora

// A loss explains itself over the stage: what beat the hero, where, and a
// button for each thing to try. The game's view "ZhanBai" gives every text.
Rectangle {
    id: card
    objectName: "defeatCard"
    property var v: ({})
    readonly property var st: Game.panels.state("ZhanBai")
    visible: st !== undefined && st.shown
    radius: 14
    color: "#2a1420"
    border.color: "#d04a4a"
    border.width: 2
    height: column.implicitHeight + 28

    Column {
        id: column
        x: 16; y: 14
        width: parent.width - 32
        spacing: 6
        Text {
            text: card.v.title || ""
            color: "#ff7a6a"; font.pixelSize: 22; font.bold: true
        }
        Repeater {
            model: card.v.lines || []
            Text {
                required property var modelData
                width: column.width
                wrapMode: Text.Wrap
                textFormat: Text.StyledText
                text: GameText.html(modelData)
                color: "#e4dcf0"; font.pixelSize: 15
            }
        }
        Row {
            spacing: 8
            Repeater {
                model: card.v.tries || []
                Column {
                    id: way
                    required property var modelData
                    spacing: 2
                    GameButton {
                        objectName: "defeatTry_" + way.modelData.key
                        implicitWidth: 108
                        fontSize: 16
                        text: way.modelData.text
                        enabled: way.modelData.locked !== true
                        tone: "#3a2f58"
                        onClicked: Game.actions.press("ZhanBai.QianWang", [way.modelData.key])
                    }
                    Text {
                        width: 108
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        text: way.modelData.note
                        color: way.modelData.locked === true ? "#8f84a8" : "#b9aed0"
                        font.pixelSize: 11
                    }
                }
            }
        }
    }
    GameButton {
        objectName: "defeatClose"
        anchors.right: parent.right; anchors.rightMargin: 10
        y: 10
        implicitWidth: 40
        text: "✕"
        tone: "#6b2a3a"
        onClicked: Game.actions.press("ZhanBai.Close", [])
    }
}
