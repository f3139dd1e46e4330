import QtQuick
import Kelvora

// Settings: the saved sound switch, the unsaved voice switch, the battery
// saver (a device preference), today's ads.
PanelFrame {
    panelName: "SheZhi"
    title: "设置"
    panelHeight: 534
    readonly property var s: game.panels.Setting !== undefined ? game.panels.Setting : ({})
    Column {
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 10
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "全部声音"
            color: "#b9aed0"; font.pixelSize: 15
        }
        GameButton {
            objectName: "soundSwitch"
            implicitWidth: 300; implicitHeight: 54; fontSize: 22
            text: s.yinXiaoKaiGuanText !== undefined ? s.yinXiaoKaiGuanText : ""
            onClicked: game.press("SoundManager.MuteAllSounds", [])
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "战斗音效"
            color: "#b9aed0"; font.pixelSize: 15
        }
        GameButton {
            objectName: "voiceSwitch"
            implicitWidth: 300; implicitHeight: 54; fontSize: 22
            tone: "#2f3f5a"
            text: s.voiceText !== undefined ? s.voiceText : ""
            onClicked: game.press("Voice.setVoice", [])
        }
        GameButton {
            objectName: "batterySaverSwitch"
            implicitWidth: 300; implicitHeight: 54; fontSize: 22
            tone: "#2f3f5a"
            text: s.shengDianText !== undefined ? s.shengDianText : ""
            onClicked: game.press("Setting.setShengDian", [])
        }
        Text {
            objectName: "adCount"
            anchors.horizontalCenter: parent.horizontalCenter
            text: s.cntText !== undefined ? s.cntText : ""
            color: "#f6ead0"; font.pixelSize: 20
        }
        GameButton {
            objectName: "aboutButton"
            anchors.horizontalCenter: parent.horizontalCenter
            implicitWidth: 160
            tone: "#2f3f5a"
            text: "关于"
            onClicked: game.openPanel("GuanYu")
        }
    }
}
