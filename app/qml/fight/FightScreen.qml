import QtQuick
import Kelvora

// The main fight screen. Every text comes from the game's fight view.
Rectangle {
    id: screen
    readonly property var f: game.fight
    readonly property bool hasFight: f.curDiDianText !== undefined
    readonly property var buffs: game.panels.ShowBuff !== undefined ? game.panels.ShowBuff.icons : []

    gradient: Gradient {
        GradientStop { position: 0; color: "#231a3d" }
        GradientStop { position: 0.45; color: "#1a2238" }
        GradientStop { position: 1; color: "#0d0b16" }
    }

    // Top bar: level line, currencies, profile and settings.
    Rectangle {
        id: topBar
        width: parent.width
        height: 92
        color: "#15102a"
        border.color: "#3d3252"
        Rectangle {
            id: avatar
            x: 12; y: 12
            width: 68; height: 68
            radius: 34
            color: "#40598f"
            border.color: "#d8b25a"
            border.width: 3
            Text { anchors.centerIn: parent; text: "勇"; color: "#fff4dc"; font.pixelSize: 32; font.bold: true }
            MouseArea { anchors.fill: parent; onClicked: game.openPanel("GeRenXinXi") }
        }
        Column {
            x: 92; y: 12
            spacing: 4
            Text {
                text: screen.f.nameText !== undefined ? screen.f.nameText : ""
                color: "#f6d98c"; font.pixelSize: 20; font.bold: true
            }
            Text {
                objectName: "levelText"
                text: screen.f.levelMsg !== undefined ? screen.f.levelMsg : ""
                color: "#d9d0e8"; font.pixelSize: 15
            }
            Row {
                spacing: 14
                Repeater {
                    model: ["yinBiText", "jinBiText", "shenBingDianText"]
                    Text {
                        text: screen.f[modelData] !== undefined ? screen.f[modelData] : ""
                        color: ["#dfe6f0", "#f6c453", "#9fd8ff"][index]
                        font.pixelSize: 14
                    }
                }
            }
        }
        GameButton {
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            implicitWidth: 64
            text: "设置"
            onClicked: { game.openPanel("SheZhi"); game.press("Setting.refreshSetting", []) }
        }
    }

    // Place: tower and floor, the difficulty in its colour.
    Rectangle {
        id: placePlate
        y: 100
        width: 360; height: 64
        anchors.horizontalCenter: parent.horizontalCenter
        radius: 12
        color: "#2b2146"
        border.color: "#d8b25a"
        readonly property var lines: (screen.f.curDiDianText !== undefined ? screen.f.curDiDianText : "").split("\n")
        Text {
            objectName: "placeText"
            visible: false
            text: screen.f.curDiDianText !== undefined ? screen.f.curDiDianText : ""
        }
        Column {
            anchors.centerIn: parent
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: screen.hasFight ? placePlate.lines[0] : "战斗尚未开始"
                color: "#f6ead0"; font.pixelSize: 22; font.bold: true
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                visible: placePlate.lines.length > 1
                text: placePlate.lines.length > 1 ? placePlate.lines[1] : ""
                color: "#ff9f43"; font.pixelSize: 16; font.bold: true
            }
        }
    }

    // The monster area: up to eight cards, two rows.
    Item {
        id: monsterArea
        objectName: "shuaGuaiQuYuGo"
        y: 172
        width: parent.width
        height: 270
        Grid {
            id: monsterGrid
            anchors.centerIn: parent
            columns: 4
            spacing: 8
            Repeater {
                id: monsterCards
                model: game.monsters
                FighterCard {
                    name: model.name
                    hpText: model.hpText
                    fill: model.fill
                    trail: model.trail
                    dead: model.isDead
                }
            }
        }
        Text {
            anchors.centerIn: parent
            visible: monsterCards.count === 0
            text: screen.hasFight ? "寻找怪物中……" : ""
            color: "#8f84a8"; font.pixelSize: 18
        }
    }

    // The hero, with the buff row under it.
    FighterCard {
        id: heroCard
        hero: true
        y: 448
        anchors.horizontalCenter: parent.horizontalCenter
        name: screen.f.nameText !== undefined ? screen.f.nameText : ""
        hpText: screen.f.playerHPText !== undefined ? screen.f.playerHPText : ""
        fill: game.heroFill
        trail: game.heroTrail
    }
    Row {
        id: buffRow
        y: 600
        spacing: 6
        anchors.horizontalCenter: parent.horizontalCenter
        height: 40
        Repeater {
            model: screen.buffs
            Rectangle {
                width: 38; height: 38
                radius: 6
                color: "#241d33"
                border.width: 3
                border.color: Qt.rgba(modelData.frame[0], modelData.frame[1], modelData.frame[2], modelData.frame[3])
                Text {
                    anchors.centerIn: parent
                    text: "✦"
                    color: "#f0e6ff"
                    font.pixelSize: 20
                }
                Rectangle {
                    visible: modelData.mask !== undefined
                    anchors.bottom: parent.bottom
                    anchors.margins: 3
                    x: 3
                    width: parent.width - 6
                    height: (parent.height - 6) * (modelData.mask !== undefined ? modelData.mask : 0)
                    color: "#000000"
                    opacity: 0.55
                }
                Text {
                    visible: modelData.level !== undefined
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    anchors.margins: 2
                    text: modelData.level !== undefined ? modelData.level : ""
                    color: "#ffffff"; font.pixelSize: 12; font.bold: true
                    style: Text.Outline; styleColor: "#000000"
                }
            }
        }
    }

    // Experience.
    Item {
        id: expRow
        y: 646
        x: 20
        width: parent.width - 40
        height: 22
        ProgressBar {
            anchors.fill: parent
            value: screen.f.playerExpSlider !== undefined ? screen.f.playerExpSlider : 0
            fillColor: "#7aa8ff"
        }
        Text {
            anchors.centerIn: parent
            text: screen.f.playerExpText !== undefined ? "经验 " + screen.f.playerExpText : ""
            color: "#ffffff"; font.pixelSize: 13
            style: Text.Outline; styleColor: "#1a1424"
        }
    }

    // Offline payout and automatic climbing.
    Row {
        id: toggles
        y: 676
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 16
        Repeater {
            model: [
                { label: "离线收益", key: "liXianToggle", action: "Fight.liXianToggle" },
                { label: "自动闯关", key: "ziDongFightToggle", action: "Fight.ziDongFightToggle" }
            ]
            Rectangle {
                readonly property bool on: screen.f[modelData.key] === true
                width: 150; height: 36
                radius: 18
                color: on ? "#2f5a3a" : "#2a2238"
                border.color: on ? "#8fe08a" : "#5b4c73"
                Text {
                    anchors.centerIn: parent
                    text: (parent.on ? "☑ " : "☐ ") + modelData.label
                    color: parent.on ? "#c8ffc0" : "#b9aed0"
                    font.pixelSize: 17
                }
                MouseArea {
                    anchors.fill: parent
                    enabled: game.hasAction(modelData.action)
                    onClicked: game.press(modelData.action, [parent.on ? "off" : "on"])
                }
            }
        }
    }

    NavigationBar {
        id: nav
        y: 720
        anchors.horizontalCenter: parent.horizontalCenter
    }

    CombatLogView {
        id: logView
        x: 10
        y: 770
        width: parent.width - 20
        height: 112
    }

    BottomTabs {
        id: tabs
        y: 890
        width: parent.width
        height: 70
    }

    // Where a floating text or an effect belongs: a monster card by name,
    // the monster area, else the hero.
    function anchorOf(target, into) {
        for (var i = 0; i < monsterCards.count; ++i) {
            var card = monsterCards.itemAt(i)
            if (card && card.name === target)
                return card.centre(into)
        }
        if (target === "shuaGuaiQuYuGo")
            return monsterArea.mapToItem(into, monsterArea.width / 2, monsterArea.height / 2)
        return heroCard.centre(into)
    }
    // Controls the tutorial points at.
    function controlOf(name) {
        switch (name) {
        case "hero": return heroCard
        case "place": return placePlate
        case "log": return logView
        case "nav": return nav
        case "toggles": return toggles
        case "tabs": return tabs
        }
        return null
    }
}
