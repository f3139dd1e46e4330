import QtQuick
import Kelvora

// The six place buttons: tower, floor and difficulty down and up.
Row {
    spacing: 6
    Repeater {
        model: [
            { label: "上一塔", action: "Maps.beforeMap" },
            { label: "上一层", action: "Maps.beforeProgress" },
            { label: "降难度", action: "Maps.beforeNanDu" },
            { label: "升难度", action: "Maps.nextNanDu" },
            { label: "下一层", action: "Maps.nextProgress" },
            { label: "下一塔", action: "Maps.nextMap" }
        ]
        GameButton {
            id: entry
            required property var modelData
            objectName: "nav " + entry.modelData.action
            implicitWidth: 82
            implicitHeight: 42
            fontSize: 16
            text: entry.modelData.label
            enabled: Game.actions.hasAction(entry.modelData.action)
            onClicked: Game.actions.press(entry.modelData.action, [])
        }
    }
}
