import QtQuick
import Kelvora

// Settings: the saved sound switch, the unsaved voice switch, today's ads.
PanelFrame {
    panelName: "SheZhi"
    title: "设置"
    panelHeight: 420
    readonly property var s: game.panels.Setting !== undefined ? game.panels.Setting : ({})
    Column {
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 18
        GameButton {
            objectName: "soundSwitch"
            implicitWidth: 300; implicitHeight: 54; fontSize: 22
            text: s.yinXiaoKaiGuanText !== undefined ? s.yinXiaoKaiGuanText : ""
            onClicked: game.press("SoundManager.MuteAllSounds", [])
        }
        GameButton {
            objectName: "voiceSwitch"
            implicitWidth: 300; implicitHeight: 54; fontSize: 22
            tone: "#2f3f5a"
            text: s.voiceText !== undefined ? s.voiceText : ""
            onClicked: game.press("Voice.setVoice", [])
        }
        Text {
            objectName: "adCount"
            anchors.horizontalCenter: parent.horizontalCenter
            text: s.cntText !== undefined ? s.cntText : ""
            color: "#f6ead0"; font.pixelSize: 20
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Kelvora " + Qt.application.version
            color: "#8f84a8"; font.pixelSize: 14
        }
    }
}
