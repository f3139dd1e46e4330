import QtQuick
import Kelvora

// The bottom tabs; switching closes the other panels (and mutes the death
// sound away from the fight tab).
Rectangle {
    color: "#17122a"
    border.color: "#3d3252"
    Row {
        anchors.centerIn: parent
        spacing: 4
        Repeater {
            model: ["战斗", "背包", "属性", "功能", "商城"]
            Rectangle {
                objectName: "tab" + (index + 1)
                readonly property bool current: Game.panels.currentTab === index + 1
                width: 104
                height: 58
                radius: 10
                color: current ? "#4a3a70" : "#221a36"
                border.color: current ? "#d8b25a" : "#3d3252"
                Text {
                    anchors.centerIn: parent
                    text: modelData
                    color: current ? "#f6d98c" : "#b9aed0"
                    font.pixelSize: 20
                    font.bold: current
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: Game.press("UIQieHuan.SwitchTab", [String(index + 1)])
                }
            }
        }
    }
}
