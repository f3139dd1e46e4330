import QtQuick
import Kelvora

// The dungeon fight: the boss above, the hero below, each with name, HP and
// bar; the numbers rise from a point of the portrait they hit; the result
// panel ends the run.
Rectangle {
    id: screen
    objectName: "dungeonFight"
    readonly property var st: Game.panels.state("FuBenFight")
    // The game's view of this panel, read while it is shown: its bindings
    // re-evaluate only when the view changed, not on every refresh.
    readonly property var view_: Game.panels.view("FuBenFight")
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
    // Canvas units (1080 wide, Y up from the lower-left corner) to pixels.
    readonly property real unit: width / 1080
    function area(r) {
        return r ? Qt.rect(r.x0 * unit, height - r.y2 * unit, (r.x2 - r.x0) * unit, (r.y2 - r.y0) * unit)
                 : Qt.rect(0, 0, 0, 0)
    }

    // A fighter's portrait, where the game's view puts it.
    component Portrait: Item {
        id: fighter
        property string picture
        property string target
        property rect area
        readonly property Item frame: frame
        anchors.fill: parent
        Rectangle {
            // A soft halo, so the small portrait holds the eye.
            anchors.centerIn: frame
            width: frame.width * 1.5; height: width
            radius: width / 2
            color: "#30d8b25a"
        }
        Rectangle {
            id: frame
            objectName: fighter.target + "Portrait"
            x: fighter.area.x; y: fighter.area.y
            width: fighter.area.width; height: fighter.area.height
            radius: 14
            color: "#2a2140"
            border.color: "#d8b25a"
            border.width: 3
            Image {
                // Drawn off the UI thread: a picture seen for the first time must not
                // hold up the frame that shows it.
                asynchronous: true
                anchors.fill: parent
                anchors.margins: 10
                source: fighter.picture === "hero" && Game.fight.heroArt !== "" ? Game.fight.heroArt
                      : fighter.picture !== "" ? "image://icons/" + fighter.picture : ""
                sourceSize.width: 128; sourceSize.height: 128
            }
        }
    }
    // Its name above, its bar and HP below; drawn over the numbers, so they
    // stay readable while numbers pass.
    component Labels: Item {
        id: labels
        property Item frame
        property string target
        property string name
        property string hpText
        property real fill
        // The labels' reach on the screen, above the name and below the HP.
        readonly property real reachTop: y + nameLabel.y
        readonly property real reachBottom: y + hpLabel.y + hpLabel.height
        x: frame ? frame.x : 0
        y: frame ? frame.y : 0
        width: frame ? frame.width : 0
        height: frame ? frame.height : 0
        Text {
            id: nameLabel
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.top
            anchors.bottomMargin: 10
            text: labels.name
            color: "#f6d98c"; font.pixelSize: 24; font.bold: true
            style: Text.Outline; styleColor: "#000000"
        }
        HealthBar {
            id: bar
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: parent.bottom
            anchors.topMargin: 14
            width: 280; height: 18
            fill: labels.fill
            Behavior on trail { enabled: !Game.clock.batterySaver; NumberAnimation { duration: 400 } }
            trail: labels.fill
        }
        Text {
            id: hpLabel
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: bar.bottom
            anchors.topMargin: 6
            objectName: labels.target + "HP"
            text: labels.hpText
            color: "#ffffff"; font.pixelSize: 18
            style: Text.Outline; styleColor: "#000000"
        }
    }

    Portrait {
        id: boss
        objectName: "dungeonBoss"
        target: "FuBenBoss"
        area: screen.area(screen.v.monsterRect)
        picture: screen.v.monsterTuPian || ""
    }
    Portrait {
        id: hero
        objectName: "dungeonHero"
        target: "FuBenPlayer"
        area: screen.area(screen.v.playerRect)
        picture: "hero"
    }
    // Midway between the boss's HP and the hero's name, whatever the
    // screen's height does to the gap between them.
    Text {
        objectName: "dungeonVs"
        anchors.horizontalCenter: parent.horizontalCenter
        y: (bossLabels.reachBottom + heroLabels.reachTop) / 2 - height / 2
        text: "VS"
        color: "#e04848"; font.pixelSize: 44; font.bold: true; font.italic: true
        style: Text.Outline; styleColor: "#000000"
    }

    // Each number centred on the point of the portrait the game drew for it,
    // rising, growing and fading as the game says.
    Repeater {
        model: Game.floats.dungeon
        Text {
            id: entry
            required property var model
            objectName: "dungeonNumber"
            readonly property string uid: entry.model.uid
            x: entry.model.x - width / 2
            y: screen.height - entry.model.y - entry.model.dy - height / 2
            textFormat: Text.StyledText
            text: GameText.html(entry.model.text)
            color: "#ffffff"
            font.pixelSize: Math.max(1, entry.model.fontSize)
            font.bold: true
            style: Text.Outline; styleColor: "#000000"
            opacity: entry.model.alpha
            scale: entry.model.scale
        }
    }

    Labels {
        id: bossLabels
        frame: boss.frame
        target: "FuBenBoss"
        name: screen.v.monsterNameText || ""
        hpText: screen.v.monsterHPText || ""
        fill: screen.ratio(screen.v.monsterHPBar)
    }
    Labels {
        id: heroLabels
        frame: hero.frame
        target: "FuBenPlayer"
        name: screen.v.playerNameText || ""
        hpText: screen.v.playerHPText || ""
        fill: screen.ratio(screen.v.playerHPBar)
    }
    GameButton {
        anchors.right: parent.right
        anchors.rightMargin: 16
        y: 24
        text: "撤退"
        tone: "#6b2a3a"
        onClicked: { Game.actions.press("FuBenFight.Leave", []); Game.actions.closePanel("FuBenFight") }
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
                        Game.actions.press("FuBenFight.Leave", [])
                        Game.actions.closePanel("FuBenFight")
                    }
                }
            }
        }
    }
}
