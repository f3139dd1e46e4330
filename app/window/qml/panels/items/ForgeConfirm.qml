import QtQuick
import Kelvora

// A confirmation over the forge with the stock of the stone it spends.
Item {
    id: box
    property bool shown: false
    property string title
    property string note
    property string stock
    signal confirmed()
    signal cancelled()
    visible: shown
    anchors.fill: parent
    z: 5
    Rectangle {
        anchors.fill: parent
        color: "#000000"; opacity: 0.5
        MouseArea { anchors.fill: parent }
    }
    Rectangle {
        width: 380; height: 230
        anchors.centerIn: parent
        radius: 14
        color: "#2b2146"
        border.color: "#d8b25a"; border.width: 2
        Column {
            anchors.horizontalCenter: parent.horizontalCenter
            y: 18
            spacing: 10
            width: parent.width - 40
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: box.title
                color: "#f6d98c"; font.pixelSize: 22; font.bold: true
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: box.note
                color: "#d9d0e8"; font.pixelSize: 16
            }
            Text {
                objectName: "confirmStock"
                anchors.horizontalCenter: parent.horizontalCenter
                text: box.stock
                color: "#9fd8ff"; font.pixelSize: 18; font.bold: true
            }
        }
        Row {
            anchors.bottom: parent.bottom; anchors.bottomMargin: 16
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 16
            GameButton { objectName: "confirmOk"; text: "确定"; tone: "#2f6b3a"; onClicked: box.confirmed() }
            GameButton { text: "取消"; tone: "#2f3f5a"; onClicked: box.cancelled() }
        }
    }
}
