import QtQuick
import Kelvora

// One buff under the hero: its picture, a frame in the colour of its kind,
// the stack level when it stacks and the mask that darkens as it runs out.
Item {
    id: icon
    property string iconPath
    property var frame: [1, 1, 1, 1]
    property string level
    property real mask: -1  // below 0: the buff shows no duration
    width: 38; height: 38

    Rectangle {
        anchors.fill: parent
        radius: 7
        color: "#241d33"
    }
    Image {
        anchors.fill: parent
        anchors.margins: 5
        source: icon.iconPath !== "" ? "image://icons/" + icon.iconPath : ""
        sourceSize.width: 64; sourceSize.height: 64
        smooth: true
        // A kind not seen yet is drawn from its SVG off the UI thread (2 ms
        // and more inside the tick); seen kinds come from the cache at once.
        asynchronous: true
    }
    // The spent part of the duration, from the top down.
    Rectangle {
        visible: icon.mask >= 0
        x: 3; y: 3
        width: parent.width - 6
        height: (parent.height - 6) * Math.max(0, Math.min(1, icon.mask))
        radius: 4
        color: "#000000"
        opacity: 0.6
    }
    Rectangle {
        anchors.fill: parent
        radius: 7
        color: "transparent"
        border.width: 2.5
        border.color: Qt.rgba(icon.frame[0], icon.frame[1], icon.frame[2], icon.frame[3])
    }
    Text {
        visible: icon.level !== ""
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.rightMargin: 3
        text: icon.level
        color: "#ffffff"; font.pixelSize: 13; font.bold: true
        style: Text.Outline; styleColor: "#000000"
    }
}
