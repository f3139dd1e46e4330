import QtQuick
import Kelvora

// A line above the bottom tabs while saving does not work: the game's own
// text, shown until a write succeeds (or for the whole run when saving is
// off). A failed write reads in words; a tap shows its message.
Rectangle {
    id: notice
    objectName: "saveNotice"
    readonly property var v: Game.panels.main.SaveNotice !== undefined ? Game.panels.main.SaveNotice : ({})
    readonly property string text_: v.text !== undefined ? v.text : ""
    readonly property string details: v.details !== undefined ? v.details : ""
    property bool open: false
    visible: text_ !== ""
    width: parent.width
    // Clear of the header and of the tabs: over the end of the log.
    y: parent.height - 70 - height
    height: lines.implicitHeight + 12
    color: "#e65a1e1e"
    z: 90

    Column {
        id: lines
        x: 10
        width: parent.width - 20
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4
        Text {
            objectName: "saveNoticeText"
            width: parent.width
            wrapMode: Text.Wrap
            color: "#ffe9e0"
            font.pixelSize: 17
            text: notice.text_
        }
        Text {
            objectName: "saveNoticeDetails"
            visible: notice.open && notice.details !== ""
            width: parent.width
            wrapMode: Text.WrapAnywhere
            color: "#f0c8bc"
            font.pixelSize: 13
            text: "详情：" + notice.details
        }
    }
    MouseArea {
        objectName: "saveNoticeButton"
        anchors.fill: parent
        enabled: notice.details !== ""
        onClicked: notice.open = !notice.open
    }
}
