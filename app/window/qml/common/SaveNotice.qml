import QtQuick
import Kelvora

// A thin line at the top while saving does not work: the game's own text,
// shown until a write succeeds (or for the whole run when saving is off).
Rectangle {
    id: notice
    objectName: "saveNotice"
    readonly property var v: Game.panels.main.SaveNotice !== undefined ? Game.panels.main.SaveNotice : ({})
    readonly property string text_: v.text !== undefined ? v.text : ""
    visible: text_ !== ""
    width: parent.width
    height: label.implicitHeight + 12
    color: "#cc5a1e1e"
    z: 90

    Text {
        id: label
        objectName: "saveNoticeText"
        x: 10
        width: parent.width - 20
        anchors.verticalCenter: parent.verticalCenter
        wrapMode: Text.Wrap
        color: "#ffe9e0"
        font.pixelSize: 17
        text: notice.text_
    }
}
