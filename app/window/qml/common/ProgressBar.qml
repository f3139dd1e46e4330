import QtQuick
import Kelvora

// A plain fill bar (experience, loading).
Rectangle {
    id: bar
    property real value: 0
    property color fillColor: "#e8c25a"
    radius: height / 2
    color: "#241d33"
    border.color: "#5b4c73"
    border.width: 1
    BarFill {
        x: 1; y: 1
        height: parent.height - 2
        length: Math.max(0, Math.min(1, bar.value)) * (parent.width - 2)
        color: bar.fillColor
    }
}
