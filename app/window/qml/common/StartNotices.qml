import QtQuick
import Kelvora

// The cards of this run's start, in the game's own words: what the load had
// to do instead of simply reading the save, and a clock behind the last one.
Rectangle {
    id: card
    objectName: "startNotices"
    readonly property var v: Game.panels.main.StartNotices !== undefined ? Game.panels.main.StartNotices : ({})
    readonly property var notices: v.notices !== undefined ? v.notices : []
    visible: v.visible === true && notices.length > 0
    anchors.centerIn: parent
    width: parent.width - 60
    height: body.implicitHeight + 100
    radius: 10
    color: "#f02a2018"
    border.color: "#f6d98c"
    z: 80

    MouseArea { anchors.fill: parent }  // the card takes the clicks it covers

    Column {
        id: body
        x: 20
        y: 20
        width: parent.width - 40
        spacing: 8
        Repeater {
            model: card.notices
            Column {
                id: entry
                required property var modelData
                width: body.width
                spacing: 6
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: entry.modelData.title
                    color: "#f6d98c"
                    font.pixelSize: 22
                    font.bold: true
                }
                Repeater {
                    model: entry.modelData.lines
                    Text {
                        id: entry2
                        required property var modelData
                        objectName: "startNoticeLine"
                        width: parent.width
                        wrapMode: Text.Wrap
                        text: entry2.modelData
                        color: "#f6ead0"
                        font.pixelSize: 17
                    }
                }
            }
        }
    }
    GameButton {
        objectName: "startNoticesOk"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 14
        implicitWidth: 160
        text: "知道了"
        onClicked: Game.actions.press("StartOfPlay.CloseNotices", [])
    }
}
