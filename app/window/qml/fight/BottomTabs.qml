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
                id: entry
                required property int index
                required property var modelData
                objectName: "tab" + (entry.index + 1)
                readonly property bool current: Game.panels.currentTab === entry.index + 1
                width: 104
                height: 58
                radius: 10
                color: current ? "#4a3a70" : "#221a36"
                border.color: current ? "#d8b25a" : "#3d3252"
                Text {
                    anchors.centerIn: parent
                    text: entry.modelData
                    color: entry.current ? "#f6d98c" : "#b9aed0"
                    font.pixelSize: 20
                    font.bold: entry.current
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: Game.actions.press("UIQieHuan.SwitchTab", [String(entry.index + 1)])
                }
            }
        }
    }
}
