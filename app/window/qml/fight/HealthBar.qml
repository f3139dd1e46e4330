import QtQuick
import Kelvora

// A health bar: the red trail behind shows recent damage catching up.
Rectangle {
    id: bar
    property real fill: 1
    property real trail: 1
    property color fillColor: "#4fd16a"
    radius: height / 2
    color: "#1a1424"
    border.color: "#000000"
    border.width: 1
    Rectangle {
        x: 1; y: 1
        height: parent.height - 2
        width: Math.max(0, Math.min(1, bar.trail)) * (parent.width - 2)
        radius: height / 2
        color: "#f2c14e"
    }
    Rectangle {
        x: 1; y: 1
        height: parent.height - 2
        width: Math.max(0, Math.min(1, bar.fill)) * (parent.width - 2)
        radius: height / 2
        color: bar.fillColor
    }
}
