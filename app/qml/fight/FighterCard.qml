import QtQuick
import Kelvora

// A fighter: portrait in its frame, name, HP bar with trail and HP text.
Item {
    id: card
    property string name
    property string hpText
    property real fill: 1
    property real trail: 1
    property bool dead: false
    property bool hero: false
    property color frameColor: hero ? "#d8b25a" : "#8a7aa8"
    property int portraitSize: hero ? 88 : 64
    width: hero ? 200 : 118
    height: hero ? 150 : 126
    opacity: dead ? 0.35 : 1
    Behavior on opacity { NumberAnimation { duration: 300 } }

    Rectangle {
        id: portrait
        width: card.portraitSize
        height: width
        radius: width / 2
        anchors.horizontalCenter: parent.horizontalCenter
        border.width: 3
        border.color: card.frameColor
        gradient: Gradient {
            GradientStop { position: 0; color: card.hero ? "#40598f" : Qt.hsla(card.hue(), 0.45, 0.42, 1) }
            GradientStop { position: 1; color: card.hero ? "#1d2540" : Qt.hsla(card.hue(), 0.5, 0.2, 1) }
        }
        Text {
            anchors.centerIn: parent
            text: card.hero ? "勇" : card.name.substring(0, 1)
            color: "#fff4dc"
            font.pixelSize: parent.width * 0.5
            font.bold: true
            style: Text.Outline
            styleColor: "#000000"
        }
    }
    Text {
        id: nameLabel
        anchors.top: portrait.bottom
        anchors.topMargin: 2
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        text: card.name
        color: card.hero ? "#f6d98c" : "#f0e6ff"
        font.pixelSize: card.hero ? 18 : 14
        font.bold: true
    }
    HealthBar {
        id: hpBar
        anchors.top: nameLabel.bottom
        anchors.topMargin: 3
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width - 10
        height: card.hero ? 14 : 10
        fill: card.fill
        trail: card.trail
        fillColor: card.hero ? "#4fd16a" : "#d64545"
    }
    Text {
        objectName: card.hero ? "heroHpText" : ""
        anchors.top: hpBar.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        text: card.hpText
        color: "#e8dcc8"
        font.pixelSize: card.hero ? 14 : 11
    }

    function hue() {
        var h = 0
        for (var i = 0; i < name.length && i < 2; ++i)
            h = (h * 31 + name.charCodeAt(i)) % 360
        return h / 360
    }
    function centre(target) { return card.mapToItem(target, width / 2, portrait.height / 2) }
}
