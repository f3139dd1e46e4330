import QtQuick
import Kelvora

// The tutorial overlay: dims the screen, rings the control the step names
// and shows the step's text with next, previous (not on the first step) and
// skip. A step that waits for the player lets taps reach the ringed control.
Item {
    id: overlay
    objectName: "tutorialOverlay"
    property var fightScreen
    readonly property var t: Game.panels.tutorial
    visible: t.shown === true
    z: 50
    // The control a step points at: a part of the fight screen, or any shown
    // control of the main screen by its object name. Looked up when the step
    // changes and again only while it is not found.
    property var control: null
    function locate() {
        control = visible && t.anchor ? findControl(t.anchor) : null
    }
    onTChanged: locate()
    onVisibleChanged: locate()
    // A panel may show the control a frame after the step starts (the bag's
    // pages): each tick looks again while it is not found.
    Connections {
        target: Game
        enabled: overlay.visible && (!overlay.control || !overlay.control.visible)
        function onPublished() { overlay.locate() }
    }
    // Panels pop open with a tween: the ring follows the control while it moves.
    property int tick: 0
    Timer {
        interval: 100; repeat: true; running: overlay.visible
        onTriggered: {
            if (!overlay.control || !overlay.control.visible)
                overlay.locate()
            overlay.tick++
        }
    }
    readonly property rect target: {
        overlay.tick
        if (!control || !control.visible)
            return Qt.rect(70, 300, 400, 300)
        var at = control.mapToItem(overlay, 0, 0)
        var far = control.mapToItem(overlay, control.width, control.height)
        return Qt.rect(at.x, at.y, far.x - at.x, far.y - at.y)
    }

    function findControl(name) {
        var part = fightScreen ? fightScreen.controlOf(name) : null
        // The overlay's own ring reads `control`: its branch is passed over.
        return part ? part : ShownItems.first(overlay.parent, name, overlay)
    }

    Rectangle {
        anchors.fill: parent; color: "#000000"; opacity: 0.6
        MouseArea {
            anchors.fill: parent
            // A waiting step's control takes the tap itself.
            onPressed: function (mouse) {
                var r = overlay.target
                mouse.accepted = !(overlay.t.waiting === true && overlay.control !== null
                                   && mouse.x >= r.x && mouse.x <= r.x + r.width
                                   && mouse.y >= r.y && mouse.y <= r.y + r.height)
            }
        }
    }
    Rectangle {
        visible: overlay.control !== null && overlay.control.visible
        x: overlay.target.x - 6; y: overlay.target.y - 6
        width: overlay.target.width + 12; height: overlay.target.height + 12
        radius: 12
        color: "transparent"
        border.color: "#ffd34d"; border.width: 4
        SequentialAnimation on opacity {
            loops: Animation.Infinite
            running: overlay.visible && !Game.clock.batterySaver
            NumberAnimation { from: 1; to: 0.4; duration: 600 }
            NumberAnimation { from: 0.4; to: 1; duration: 600 }
        }
    }
    Rectangle {
        id: bubble
        width: 460
        height: 190
        x: 40
        y: overlay.target.y + overlay.target.height + 210 < overlay.height
           ? overlay.target.y + overlay.target.height + 18
           : Math.max(20, overlay.target.y - height - 18)
        radius: 16
        color: "#2b2146"
        border.color: "#d8b25a"; border.width: 2
        Text {
            id: moduleTitle
            x: 20; y: 14
            text: overlay.t.module !== undefined ? overlay.t.module : ""
            color: "#f6d98c"; font.pixelSize: 18; font.bold: true
        }
        Text {
            anchors.right: parent.right; anchors.rightMargin: 20; y: 16
            text: overlay.t.stepCount ? (overlay.t.step + 1) + " / " + overlay.t.stepCount : ""
            color: "#b9aed0"; font.pixelSize: 16
        }
        Text {
            objectName: "tutorialText"
            x: 20; y: 48
            width: parent.width - 40
            wrapMode: Text.Wrap
            text: overlay.t.text !== undefined ? overlay.t.text : ""
            color: "#ffffff"; font.pixelSize: 21
        }
        GameButton {
            objectName: "tutorialSkip"
            anchors.left: parent.left; anchors.leftMargin: 16
            anchors.bottom: parent.bottom; anchors.bottomMargin: 14
            implicitWidth: 96
            text: "跳过"; tone: "#4a3a3a"
            onClicked: Game.actions.press("TutorialManager.Skip", [])
        }
        Text {
            objectName: "tutorialWait"
            visible: overlay.t.waiting === true
            anchors.right: parent.right; anchors.rightMargin: 20
            anchors.bottom: parent.bottom; anchors.bottomMargin: 26
            text: overlay.t.waitText !== undefined ? overlay.t.waitText : ""
            color: "#ffd34d"; font.pixelSize: 18; font.bold: true
        }
        Row {
            visible: overlay.t.waiting !== true
            anchors.right: parent.right; anchors.rightMargin: 16
            anchors.bottom: parent.bottom; anchors.bottomMargin: 14
            spacing: 12
            GameButton {
                objectName: "tutorialPrevious"
                text: "上一步"; tone: "#2f3f5a"
                visible: overlay.t.previous === true
                onClicked: Game.actions.press("TutorialManager.ShowPreviousStep", [])
            }
            GameButton {
                objectName: "tutorialNext"
                text: overlay.t.step + 1 >= overlay.t.stepCount ? "完成" : "下一步"
                onClicked: Game.actions.press("TutorialManager.ShowNextStep", [])
            }
        }
    }
}
