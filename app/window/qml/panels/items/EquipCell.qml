import QtQuick
import Kelvora

// One equipment cell (a bag cell or a worn slot) as the game draws it:
// picture in its quality frame, enhancement level, grade, the score-up mark.
Item {
    id: cell
    // One typed property a column of the bag's row: a grid's delegate marks
    // them required and gets them from its roles, without a script object
    // per row.
    property bool empty: true
    property string icon: ""
    property string frame: ""
    property string qiangHua: ""
    property bool qiangHuaShown: false
    property string dengJie: ""
    property bool pingFenUp: false
    // Picture of a slot with no piece (authored per slot).
    property string emptyIcon: ""
    signal clicked()
    implicitWidth: 80
    implicitHeight: 80

    Rectangle {
        anchors.fill: parent
        anchors.margins: 3
        radius: 8
        color: cell.empty ? "#161126" : "#241c3a"
        border.color: "#3d3252"
    }
    Image {
        anchors.fill: parent
        anchors.margins: 12
        // A worn slot's columns change one binding at a time: a piece whose
        // picture name has not arrived yet asks for no picture.
        source: cell.empty ? (cell.emptyIcon !== "" ? "image://icons/" + cell.emptyIcon : "")
                           : cell.icon !== "" ? "image://icons/" + cell.icon : ""
        sourceSize.width: 96; sourceSize.height: 96
        // Drawn off the UI thread: a scrolled-in row must not wait for SVGs.
        asynchronous: true
        opacity: cell.empty ? 0.28 : 1
    }
    Image {
        anchors.fill: parent
        source: cell.empty ? "image://icons/icon/1001" : cell.frame !== "" ? "image://icons/" + cell.frame : ""
        sourceSize.width: 96; sourceSize.height: 96
        // Drawn off the UI thread: a scrolled-in row must not wait for SVGs.
        asynchronous: true
        opacity: cell.empty ? 0.4 : 1
    }
    Text {
        objectName: "cellQiangHua"
        visible: !cell.empty && cell.qiangHuaShown
        anchors.right: parent.right; anchors.rightMargin: 7
        y: 5
        text: cell.qiangHua
        color: "#8fe08a"; font.pixelSize: 14; font.bold: true
        style: Text.Outline; styleColor: "#101018"
    }
    Text {
        visible: !cell.empty
        anchors.right: parent.right; anchors.rightMargin: 7
        anchors.bottom: parent.bottom; anchors.bottomMargin: 4
        text: cell.dengJie
        color: "#f6ead0"; font.pixelSize: 13; font.bold: true
        style: Text.Outline; styleColor: "#101018"
    }
    // The score-up mark: a green arrow in the corner.
    Rectangle {
        objectName: "pingFenUp"
        visible: !cell.empty && cell.pingFenUp
        x: 6; y: 6
        width: 20; height: 20; radius: 10
        color: "#2e7d32"
        border.color: "#b9f6ca"
        Text {
            anchors.centerIn: parent
            text: "▲"
            color: "#eaffea"; font.pixelSize: 11; font.bold: true
        }
    }
    MouseArea { anchors.fill: parent; onClicked: cell.clicked() }
}
