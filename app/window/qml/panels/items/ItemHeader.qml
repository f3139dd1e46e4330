import QtQuick
import Kelvora

// The head of a detail view or the forge: picture in its frame with the
// enhancement mark, then name, grade, quality and score.
Row {
    id: head
    property var v: ({})
    spacing: 16
    Item {
        width: 104; height: 104
        Rectangle { anchors.fill: parent; anchors.margins: 3; radius: 10; color: "#241c3a" }
        Image {
            // Drawn off the UI thread: a picture seen for the first time must not
            // hold up the frame that shows it.
            asynchronous: true
            anchors.fill: parent; anchors.margins: 16
            source: head.v.icon ? "image://icons/" + head.v.icon : ""
            sourceSize.width: 128; sourceSize.height: 128
        }
        Image {
            asynchronous: true
            anchors.fill: parent
            source: head.v.frame ? "image://icons/" + head.v.frame : ""
            sourceSize.width: 128; sourceSize.height: 128
        }
        Text {
            objectName: "headQiangHua"
            visible: head.v.qiangHuaShown === true
            anchors.right: parent.right; anchors.rightMargin: 8; y: 6
            text: head.v.qiangHua || ""
            color: "#8fe08a"; font.pixelSize: 18; font.bold: true
            style: Text.Outline; styleColor: "#101018"
        }
    }
    Column {
        spacing: 4
        width: 300
        Text {
            objectName: "headName"
            width: parent.width
            elide: Text.ElideRight
            text: head.v.name || ""
            color: "#f6ead0"; font.pixelSize: 22; font.bold: true
        }
        Row {
            spacing: 14
            Text { text: head.v.dengJie || ""; color: "#d9d0e8"; font.pixelSize: 17 }
            Text {
                textFormat: Text.StyledText
                text: GameText.html(head.v.pinZhi || "")
                color: "#d9d0e8"; font.pixelSize: 17; font.bold: true
            }
        }
        Text {
            objectName: "headPingFen"
            text: head.v.pingFen || ""
            color: "#f6d98c"; font.pixelSize: 17
        }
    }
}
