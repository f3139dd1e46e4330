import QtQuick
import Kelvora

// Settings: the saved sound switch, the unsaved combat-sound switch, the
// battery saver and short numbers (device preferences), today's ads, the cloud button after the
// first rebirth, about and logout, and the save codes.
PanelFrame {
    id: settingsPanel
    panelName: "SheZhi"
    title: "设置"
    panelHeight: 670
    readonly property var s: Game.panels.main.Setting !== undefined ? Game.panels.main.Setting : ({})
    Column {
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 12
        Repeater {
            // Each switch wears the game's own label; the combat sounds' is
            // greyed while every sound is off (`when`: the view's flag).
            model: [
                { key: "soundSwitch", caption: "全部声音", hint: "所有声音的总开关（会保存）", text: "yinXiaoKaiGuanText", action: "SoundManager.MuteAllSounds", tone: "#5a3f8a" },
                { key: "voiceSwitch", caption: "战斗音效", hint: "只管攻击与击杀的声音", text: "voiceText", action: "Voice.setVoice", tone: "#2f3f5a", when: "voiceInteractable" },
                { key: "batterySaverSwitch", caption: "省电模式", hint: "至多20帧，不放装饰特效（本机）", text: "shengDianText", action: "Setting.setShengDian", tone: "#2f4a3a" },
                { key: "shortNumbersSwitch", caption: "数字简写", hint: "大数字以万、亿显示（本机）", text: "shortNumbersText", action: "Setting.setShortNumbers", tone: "#4a3f2a" }
            ]
            Rectangle {
                id: entry
                required property var modelData
                width: 420; height: 78
                radius: 12
                color: "#1c1630"
                border.color: "#3d3252"
                Column {
                    x: 16
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 4
                    Text { text: entry.modelData.caption; color: "#f6d98c"; font.pixelSize: 22; font.bold: true }
                    Text { text: entry.modelData.hint; color: "#9a90b0"; font.pixelSize: 13 }
                }
                GameButton {
                    objectName: entry.modelData.key
                    anchors.right: parent.right
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    implicitWidth: 150; implicitHeight: 52; fontSize: 20
                    tone: entry.modelData.tone
                    text: settingsPanel.s[entry.modelData.text] !== undefined ? settingsPanel.s[entry.modelData.text] : ""
                    enabled: entry.modelData.when === undefined || settingsPanel.s[entry.modelData.when] !== false
                    onClicked: Game.actions.press(entry.modelData.action, [])
                }
            }
        }
        Text {
            objectName: "adCount"
            anchors.horizontalCenter: parent.horizontalCenter
            text: settingsPanel.s.cntText !== undefined ? settingsPanel.s.cntText : ""
            color: "#f6ead0"; font.pixelSize: 20
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 14
            GameButton {
                objectName: "yunButton"
                implicitWidth: 130
                tone: "#2f4a5a"
                // Clickable after the first rebirth; it opens nothing yet.
                enabled: settingsPanel.s.yunButtonInteractable === true
                text: enabled ? "云存档" : "云存档(转生后)"
            }
            GameButton {
                objectName: "aboutButton"
                implicitWidth: 130
                tone: "#2f3f5a"
                text: "关于"
                onClicked: Game.actions.openPanel("GuanYu")
            }
            GameButton {
                objectName: "logoutButton"
                implicitWidth: 130
                tone: "#6a2a2a"
                text: "退出登录"
                onClicked: Game.actions.press("QueRen.ask", ["StartMenu.LogOuts"])
            }
        }
        GameButton {
            objectName: "saveCodeButton"
            anchors.horizontalCenter: parent.horizontalCenter
            implicitWidth: 418
            tone: "#2f3f5a"
            text: "导出存档 / 导入存档"
            onClicked: Game.actions.openPanel("CunDangMa")
        }
    }
}
