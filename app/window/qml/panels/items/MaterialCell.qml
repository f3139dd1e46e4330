import QtQuick
import Kelvora

// One material stack of the bag: picture, frame and count.
Item {
    id: cell
    // Typed properties, one a column of the row (see EquipCell).
    property string icon: ""
    property string frame: ""
    property string count: ""
    signal clicked()
    implicitWidth: 80
    implicitHeight: 80
    Rectangle {
        anchors.fill: parent
        anchors.margins: 3
        radius: 8
        color: "#241c3a"
        border.color: "#3d3252"
    }
    Image {
        anchors.fill: parent
        anchors.margins: 12
        source: cell.icon !== "" ? "image://icons/" + cell.icon : ""
        sourceSize.width: 96; sourceSize.height: 96
        // Drawn off the UI thread: a scrolled-in row must not wait for SVGs.
        asynchronous: true
    }
    Image {
        anchors.fill: parent
        source: cell.frame !== "" ? "image://icons/" + cell.frame : ""
        sourceSize.width: 96; sourceSize.height: 96
        // Drawn off the UI thread: a scrolled-in row must not wait for SVGs.
        asynchronous: true
    }
    Text {
        anchors.right: parent.right; anchors.rightMargin: 7
        anchors.bottom: parent.bottom; anchors.bottomMargin: 4
        text: cell.count
        color: "#ffffff"; font.pixelSize: 14; font.bold: true
        style: Text.Outline; styleColor: "#101018"
    }
    MouseArea { anchors.fill: parent; onClicked: cell.clicked() }
}
