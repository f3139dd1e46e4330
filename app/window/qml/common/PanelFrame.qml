import QtQuick
import Kelvora

// A top-level panel: shown and scaled as the game's panel tween says,
// with a title plate and a close button.
Item {
    id: frame
    property string panelName
    property string title
    property int panelHeight: 560
    default property alias content: body.data
    readonly property var state_: Game.panels.state(panelName)
    // The game's view this panel shows ("TuJian"), read while the panel is
    // shown: its bindings re-evaluate only when the view changed.
    property string viewName
    readonly property var view_: viewName !== "" ? Game.panels.view(viewName) : null
    readonly property var v: view_ ? view_.data : ({})
    function reload() {
        if (view_)
            view_.reload()
    }
    Binding {
        target: frame.view_
        when: frame.view_ !== null
        property: "active"
        value: frame.visible
    }
    visible: state_ !== undefined && state_.shown
    anchors.fill: parent
    z: 20

    // The bottom tabs stay reachable under every panel: a tab switch is how
    // the player leaves one.
    Rectangle {
        id: dim
        width: parent.width
        height: parent.height - 70
        color: "#000000"
        opacity: 0.55
        MouseArea { anchors.fill: parent }
    }
    Rectangle {
        id: plate
        width: 480
        height: frame.panelHeight
        anchors.centerIn: dim
        scale: frame.state_ !== undefined ? frame.state_.scale : 1
        radius: 16
        color: "#1d1730"
        border.color: "#d8b25a"
        border.width: 2
        Rectangle {
            id: titleBar
            height: 52
            width: parent.width - 24
            anchors.horizontalCenter: parent.horizontalCenter
            y: 12
            radius: 10
            color: "#3a2f58"
            Text {
                anchors.centerIn: parent
                text: frame.title
                color: "#f6d98c"
                font.pixelSize: 24
                font.bold: true
            }
        }
        GameButton {
            objectName: "close_" + frame.panelName
            text: "✕"
            implicitWidth: 44
            anchors.right: parent.right
            anchors.rightMargin: 18
            y: 18
            tone: "#6b2a3a"
            onClicked: Game.actions.closePanel(frame.panelName)
        }
        Item {
            id: body
            anchors.top: titleBar.bottom
            anchors.topMargin: 16
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 20
        }
    }
}
