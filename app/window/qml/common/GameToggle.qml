import QtQuick
import Kelvora

// A switch plate with a sliding knob; the game holds the state.
Rectangle {
    id: toggle
    property string label
    property bool on: false
    property bool enabled: true
    signal toggled()
    height: 30
    radius: 15
    color: on ? "#24452f" : "#221b33"
    border.color: on ? "#8fe08a" : "#5b4c73"
    opacity: enabled ? 1 : 0.5
    Text {
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        text: toggle.label
        color: toggle.on ? "#c8ffc0" : "#b9aed0"
        font.pixelSize: 15; font.bold: true
    }
    Rectangle {
        id: track
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        width: 40; height: 18; radius: 9
        color: toggle.on ? "#4caf50" : "#3a3150"
        Rectangle {
            width: 14; height: 14; radius: 7
            y: 2
            x: toggle.on ? track.width - width - 2 : 2
            color: "#f6ead0"
            Behavior on x { NumberAnimation { duration: 120 } }
        }
    }
    MouseArea {
        anchors.fill: parent
        enabled: toggle.enabled
        onClicked: toggle.toggled()
    }
}
