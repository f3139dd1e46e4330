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
                textFormat: Text.PlainText
                text: "一款挂机爬塔的角色扮演游戏：英雄自动战斗，一层层登上十座高塔。"
                      + "\n\n【舞台图片】\n" + (Game.artCredits !== "" ? Game.artCredits : "本次构建没有舞台图片。")
                      + "\n\n【图标】Game Icons 图标集，作者 GameIcons，以 CC BY 3.0 许可发布，已重新上色并加描边。许可原文：\n"
                      + Game.iconCredits
                      + "\n\n【音效】由游戏自带的脚本合成，没有录制或下载的音频。"
                      + "\n\n【字体】Noto Sans CJK（SIL Open Font License 1.1）。"
            }
        }
    }
}
