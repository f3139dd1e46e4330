import QtQuick
import Kelvora

// The game's button: a framed plate that dims while pressed.
Rectangle {
    id: button
    property alias text: label.text
    property int fontSize: 17
    property color tone: "#3a2f58"
    property bool enabled: true
    signal clicked()

    implicitWidth: Math.max(84, label.implicitWidth + 24)
    implicitHeight: 40
    radius: 8
    border.color: enabled ? "#d8b25a" : "#6b6074"
    border.width: 1.5
    gradient: Gradient {
        GradientStop { position: 0; color: Qt.lighter(button.tone, area.pressed ? 1.0 : 1.35) }
        GradientStop { position: 1; color: button.tone }
    }
    opacity: enabled ? 1 : 0.55

    Text {
        id: label
        anchors.centerIn: parent
        color: "#f6ead0"
        font.pixelSize: button.fontSize
        font.bold: true
        style: Text.Outline
        styleColor: "#20182c"
    }
    MouseArea {
        id: area
        anchors.fill: parent
        enabled: button.enabled
        onClicked: button.clicked()
    }
}
