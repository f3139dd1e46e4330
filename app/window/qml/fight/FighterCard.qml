import QtQuick
import Kelvora

// A fighter's card: picture in its frame, name, HP bar with the damage
// trail and the HP text. Pictures come by the game's own paths.
Item {
    id: card
    property string name
    // The name it last had: a slot emptied by a won wave keeps its place, and
    // the killing blow's number still finds it there.
    property string lastName
    onNameChanged: if (name !== "") lastName = name
    property string hpText
    property string iconPath
    // A picture from the stage art; the drawn icon where there is none.
    property string artPath
    property bool big: false
    property bool cosmetic: true
    property string framePath
    property int quality: 0
    property real fill: 1
    property real trail: 1
    property bool dead: false
    property bool hero: false
    readonly property color accent: hero ? "#e0b654" : ["#a49cb4", "#4f8fe8", "#b06ae0", "#f08a3a"][Math.max(0, Math.min(3, quality))]
    readonly property int portraitSize: hero ? 92 : big ? 104 : 84
    width: hero ? 230 : 122
    height: hero ? 168 : big ? 164 : 144
    opacity: dead ? 0.38 : 1
    scale: dead && cosmetic ? 0.9 : 1
    Behavior on opacity { enabled: !Game.clock.batterySaver; NumberAnimation { duration: 300 } }
    Behavior on scale { enabled: !Game.clock.batterySaver; NumberAnimation { duration: 300 } }
    // Rank glow: elite and boss cards shine in their colour.
    Rectangle {
        anchors.fill: parent
        anchors.margins: -3
        radius: 15
        visible: !card.hero && card.quality >= 2
        color: "transparent"
        border.width: 3
        border.color: card.accent
        opacity: 0.55
    }

    Rectangle {
        anchors.fill: parent
        radius: 12
        border.width: card.hero ? 2 : 1.5
        border.color: Qt.darker(card.accent, card.hero ? 1.0 : 1.3)
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(card.accent.r * 0.28, card.accent.g * 0.22, card.accent.b * 0.32, 0.92) }
            GradientStop { position: 1; color: "#e0120e1c" }
        }
    }
    Item {
        id: portrait
        y: 6
        width: card.portraitSize
        height: width
        anchors.horizontalCenter: parent.horizontalCenter
        Rectangle {
            anchors.fill: parent
            anchors.margins: 4
            radius: 10
            gradient: Gradient {
                GradientStop { position: 0; color: Qt.lighter(card.accent, 0.55) }
                GradientStop { position: 1; color: "#0d0a14" }
            }
        }
        Image {
            anchors.fill: parent
            anchors.margins: 5
            visible: card.artPath !== ""
            source: card.artPath
            sourceSize.width: 192; sourceSize.height: 192
            fillMode: Image.PreserveAspectFit
            smooth: true
        }
        Image {
            anchors.fill: parent
            anchors.margins: parent.width * 0.14
            visible: card.artPath === ""
            source: card.artPath === "" && card.iconPath !== "" ? "image://icons/" + card.iconPath : ""
            sourceSize.width: 128; sourceSize.height: 128
            fillMode: Image.PreserveAspectFit
            smooth: true
            // Most monsters have no picture and are too many to draw ahead:
            // a kind not seen yet is drawn from its SVG off the UI thread
            // (2 ms and more inside the tick); seen kinds come from the cache.
            asynchronous: true
        }
        Image {
            anchors.fill: parent
            source: card.framePath !== "" ? "image://icons/" + card.framePath : ""
            sourceSize.width: 128; sourceSize.height: 128
            smooth: true
        }
    }
    Text {
        id: nameLabel
        anchors.top: portrait.bottom
        anchors.topMargin: 1
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width - 8
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        text: card.name
        color: card.hero ? "#f6d98c" : Qt.lighter(card.accent, 1.35)
        font.pixelSize: card.hero ? 19 : 14
        font.bold: true
        style: Text.Outline
        styleColor: "#0a0710"
    }
    HealthBar {
        id: hpBar
        anchors.top: nameLabel.bottom
        anchors.topMargin: 3
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width - 16
        height: card.hero ? 14 : 10
        fill: card.fill
        trail: card.trail
        fillColor: card.hero ? "#4fd16a" : "#d64545"
    }
    Text {
        objectName: card.hero ? "heroHpText" : ""
        anchors.top: hpBar.bottom
        anchors.topMargin: 1
        anchors.horizontalCenter: parent.horizontalCenter
        text: card.hpText
        color: "#e8dcc8"
        font.pixelSize: card.hero ? 14 : 11
    }

    // The hit flash over the picture.
    Rectangle {
        id: flashCover
        x: portrait.x + 4; y: portrait.y + 4
        width: portrait.width - 8; height: portrait.height - 8
        radius: 10
        color: "#ffffff"
        opacity: 0
    }
    NumberAnimation { id: flashAnim; target: flashCover; property: "opacity"; from: 0.7; to: 0; duration: 180 }
    transform: Translate { id: shift }
    SequentialAnimation {
        id: lungeAnim
        property real dx: 0
        property real dy: 0
        NumberAnimation { target: shift; property: "x"; to: lungeAnim.dx; duration: 80; easing.type: Easing.OutQuad }
        NumberAnimation { target: shift; property: "x"; to: 0; duration: 160; easing.type: Easing.InOutQuad }
    }
    SequentialAnimation {
        id: lungeAnimY
        property real dy: 0
        NumberAnimation { target: shift; property: "y"; to: lungeAnimY.dy; duration: 80; easing.type: Easing.OutQuad }
        NumberAnimation { target: shift; property: "y"; to: 0; duration: 160; easing.type: Easing.InOutQuad }
    }
    function flash() { if (cosmetic) flashAnim.restart() }
    // A short step towards (dx, dy), a fifth of the way, and back.
    function lunge(dx, dy) {
        if (!cosmetic)
            return
        var len = Math.sqrt(dx * dx + dy * dy)
        var step = Math.min(24, len * 0.2)
        lungeAnim.dx = len > 0 ? dx / len * step : 0
        lungeAnimY.dy = len > 0 ? dy / len * step : 0
        lungeAnim.restart()
        lungeAnimY.restart()
    }

    // Where the fighter's floating texts and effects start.
    function centre(target) { return portrait.mapToItem(target, portrait.width / 2, portrait.height / 2) }
    // A number of height h falling `drop` pixels stays inside the picture.
    function floatStart(target, drop, h) {
        var top = Math.max(h / 2, Math.min(portrait.height / 2, portrait.height - drop - h / 2))
        return portrait.mapToItem(target, portrait.width / 2, top)
    }
}
