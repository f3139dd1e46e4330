import QtQuick
import Kelvora

// One equipment cell (a bag cell or a worn slot) as the game draws it:
// picture in its quality frame, enhancement level, grade, the score-up mark.
Item {
    id: cell
    property var cellData: ({})
    // Picture of a slot with no piece (authored per slot).
    property string emptyIcon: ""
    signal clicked()
    readonly property bool empty: cellData.empty === undefined || cellData.empty === true
    width: 80
    height: 80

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
        source: cell.empty ? (cell.emptyIcon !== "" ? "image://icons/" + cell.emptyIcon : "")
                           : "image://icons/" + cell.cellData.icon
        sourceSize: Qt.size(96, 96)
        // Drawn off the UI thread: a scrolled-in row must not wait for SVGs.
        asynchronous: true
        opacity: cell.empty ? 0.28 : 1
    }
    Image {
        anchors.fill: parent
        source: cell.empty ? "image://icons/icon/1001" : "image://icons/" + cell.cellData.frame
        sourceSize: Qt.size(96, 96)
        // Drawn off the UI thread: a scrolled-in row must not wait for SVGs.
        asynchronous: true
        opacity: cell.empty ? 0.4 : 1
    }
    Text {
        objectName: "cellQiangHua"
        visible: !cell.empty && cell.cellData.qiangHuaShown === true
        anchors.right: parent.right; anchors.rightMargin: 7
        y: 5
        text: cell.cellData.qiangHua !== undefined ? cell.cellData.qiangHua : ""
        color: "#8fe08a"; font.pixelSize: 14; font.bold: true
        style: Text.Outline; styleColor: "#101018"
    }
    Text {
        visible: !cell.empty
        anchors.right: parent.right; anchors.rightMargin: 7
        anchors.bottom: parent.bottom; anchors.bottomMargin: 4
        text: cell.cellData.dengJie !== undefined ? cell.cellData.dengJie : ""
        color: "#f6ead0"; font.pixelSize: 13; font.bold: true
        style: Text.Outline; styleColor: "#101018"
    }
    // The score-up mark: a green arrow in the corner.
    Rectangle {
        objectName: "pingFenUp"
        visible: !cell.empty && cell.cellData.pingFenUp === true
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
