import QtQuick
import Kelvora

// The about box: the game, its version and the credits of its pictures,
// sounds and font.
PanelFrame {
    id: about
    panelName: "GuanYu"
    title: "关于"
    panelHeight: 620
    z: 25
    Column {
        id: head
        width: parent.width
        spacing: 6
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "试炼之塔"
            color: "#f6d98c"; font.pixelSize: 28; font.bold: true
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Kelvora " + Qt.application.version
            color: "#b9aed0"; font.pixelSize: 15
        }
    }
    Rectangle {
        anchors.top: head.bottom
        anchors.topMargin: 12
        anchors.bottom: parent.bottom
        width: parent.width
        radius: 10
        color: "#120e1c"
        border.color: "#3d3252"
        Flickable {
            id: credits
            objectName: "aboutCredits"
            anchors.fill: parent
            anchors.margins: 12
            clip: true
            contentHeight: creditText.height
            Text {
                id: creditText
                width: credits.width
                wrapMode: Text.Wrap
                color: "#d9d0e8"; font.pixelSize: 14
                text: iconCredits
                      + "\n\n音效：由游戏自带的脚本合成，没有录制或下载的音频。"
                      + "\n字体：Noto Sans CJK（SIL Open Font License 1.1）。"
            }
        }
    }
}
