import QtQuick
import Kelvora

// The dungeon fight: the boss above, the hero below, each with name, HP and
// bar; the numbers rise from a point of the portrait they hit; the result
// panel ends the run.
Rectangle {
    id: screen
    objectName: "dungeonFight"
    readonly property var st: game.panelState("FuBenFight")
    // The game's view of this panel, read while it is shown: its bindings
    // re-evaluate only when the view changed, not on every refresh.
    readonly property var view_: game.view("FuBenFight")
    readonly property var v: view_.data
    Binding { target: screen.view_; property: "active"; value: screen.visible }
    function reload() { view_.reload() }
    // Shown by the game's panel state alone: the view follows the watch.
    visible: st !== undefined && st.shown
    anchors.fill: parent
    z: 30
    gradient: Gradient {
        GradientStop { position: 0; color: "#2b1030" }
        GradientStop { position: 0.5; color: "#1a1430" }
        GradientStop { position: 1; color: "#0d0b16" }
    }
    MouseArea { anchors.fill: parent }
    onVisibleChanged: if (visible) reload()

    function ratio(bar) {
        return bar && bar.max > 0 ? bar.cur / bar.max : 0
    }

    component Fighter: Column {
        id: fighter
        property string name
        property string hpText
        property real fill
        property string picture
        property string target
        spacing: 8
        width: 300
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: fighter.name
            color: "#f6d98c"; font.pixelSize: 24; font.bold: true
            style: Text.Outline; styleColor: "#000000"
        }
        Rectangle {
            id: frame
            objectName: fighter.target + "Portrait"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 200; height: 200
            radius: 18
            color: "#2a2140"
            border.color: "#d8b25a"
            border.width: 3
            clip: true
            Image {
                anchors.fill: parent
                anchors.margins: 16
                source: fighter.picture !== "" ? "image://icons/" + fighter.picture : ""
                sourceSize: Qt.size(200, 200)
            }
            // Damage and misses rise inside the portrait they hit.
            Repeater {
                model: game.floaters
                Text {
                    visible: model.target === fighter.target
                    readonly property int spread: (parseInt(model.uid) * 53) % 120 - 60
                    x: frame.width / 2 + spread - width / 2
                    y: frame.height * 0.62 - height / 2 - model.dy * 0.5
                    textFormat: Text.RichText
                    text: GameText.html(model.text)
                    color: "#ffffff"
                    font.pixelSize: Math.max(1, model.fontSize)
                    font.bold: true
                    style: Text.Outline; styleColor: "#000000"
                    opacity: model.alpha
                    scale: model.scale
                }
            }
        }
        HealthBar {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 280; height: 18
            fill: fighter.fill
            Behavior on trail { NumberAnimation { duration: 400 } }
            trail: fighter.fill
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            objectName: fighter.target + "HP"
            text: fighter.hpText
            color: "#ffffff"; font.pixelSize: 18
        }
    }

    Fighter {
        id: boss
        objectName: "dungeonBoss"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 110
        target: "FuBenBoss"
        name: screen.v.monsterNameText || ""
        hpText: screen.v.monsterHPText || ""
        fill: screen.ratio(screen.v.monsterHPBar)
        picture: screen.v.monsterTuPian || ""
    }
    Text {
        anchors.centerIn: parent
        text: "VS"
        color: "#e04848"; font.pixelSize: 44; font.bold: true; font.italic: true
        style: Text.Outline; styleColor: "#000000"
    }
    Fighter {
        id: hero
        objectName: "dungeonHero"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 530
        target: "FuBenPlayer"
        name: screen.v.playerNameText || ""
        hpText: screen.v.playerHPText || ""
        fill: screen.ratio(screen.v.playerHPBar)
        picture: "hero"
    }
    GameButton {
        anchors.right: parent.right
        anchors.rightMargin: 16
        y: 24
        text: "撤退"
        tone: "#6b2a3a"
        onClicked: { game.press("FuBenFight.Leave", []); game.closePanel("FuBenFight") }
    }

    // The result of the run.
    Rectangle {
        objectName: "dungeonResult"
        visible: screen.v.jieSuanVisible === true
        anchors.fill: parent
        color: "#b0000000"
        MouseArea { anchors.fill: parent }
        Rectangle {
            anchors.centerIn: parent
            width: 420; height: 300
            radius: 16
            color: "#1d1730"
            border.color: "#d8b25a"; border.width: 2
            Column {
                anchors.centerIn: parent
                spacing: 22
                Text {
                    objectName: "dungeonResultText"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: screen.v.jieSuanText || ""
                    color: "#f6d98c"; font.pixelSize: 34; font.bold: true
                }
                Text {
                    objectName: "dungeonRewardText"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: screen.v.jiangLiText || ""
                    color: "#ffffff"; font.pixelSize: 22
                }
                GameButton {
                    anchors.horizontalCenter: parent.horizontalCenter
                    implicitWidth: 180
                    text: "离开副本"
                    onClicked: {
                        game.press("FuBenFight.Leave", [])
                        game.closePanel("FuBenFight")
                    }
                }
            }
        }
    }
}
