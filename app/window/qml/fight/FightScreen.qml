import QtQuick
import Kelvora

// The main fight screen. Every text comes from the game's fight view.
Rectangle {
    id: screen
    readonly property var f: Game.fight.view
    readonly property bool hasFight: f.curDiDianText !== undefined
    // The defeat card and the automatic climb's line, read while the stage shows.
    readonly property var zhanBaiView_: Game.panels.view("ZhanBai")
    readonly property var zhanBai: zhanBaiView_.data
    Binding { target: screen.zhanBaiView_; property: "active"; value: screen.visible }

    gradient: Gradient {
        GradientStop { position: 0; color: "#231a3d" }
        GradientStop { position: 0.45; color: "#1a2238" }
        GradientStop { position: 1; color: "#0d0b16" }
    }
    // What a step changed is laid out at once, in the step: left to the
    // frame's polish, a layout marks items dirty after the frame began and
    // Qt draws a second, empty frame straight after it.
    Connections {
        target: Game
        function onPublished() {
            if (!screen.visible) {
                return
            }
            currencyRow.forceLayout()
            topLines.forceLayout()
            placeColumn.forceLayout()
            toggles.forceLayout()
            monsterGrid.forceLayout()
            buffRow.forceLayout()
            logView.settle()
        }
    }
    // Cosmetic motion (lunges, flashes, shakes) can be dropped as one.
    property bool cosmeticEffects: !Game.clock.batterySaver

    // Screen shapes. Laid out for 540×960; the height a taller phone adds
    // goes mostly to the stage (monsters and hero), a third to the log. A
    // screen wide enough puts the log in a column beside the stage, which
    // then takes all the height.
    readonly property bool sideLog: width >= 860
    readonly property int stageWidth: sideLog ? 540 : width
    readonly property int extra: Math.max(0, height - 960)
    readonly property int stageExtra: sideLog ? height - 788 : Math.round(extra * 2 / 3)

    // The tower's backdrop behind the stage (darkened towards the log when
    // it was cut).
    Image {
        id: backdrop
        objectName: "stageBackdrop"
        width: screen.stageWidth
        height: 640 + screen.stageExtra
        fillMode: Image.PreserveAspectCrop
        source: screen.f.stage !== undefined ? screen.f.stage : ""
        sourceSize.width: 540; sourceSize.height: 640
        asynchronous: true
    }

    // Top bar: level line, currencies, profile and settings.
    Rectangle {
        id: topBar
        width: parent.width
        height: 92
        color: "#15102a"
        border.color: "#3d3252"
        Item {
            id: avatar
            x: 12; y: 10
            width: 74; height: 74
            Rectangle { anchors.fill: parent; anchors.margins: 4; radius: 10; color: "#2a3558" }
            Image {
                anchors.fill: parent
                anchors.margins: Game.fight.heroArt !== "" ? 6 : 12
                source: Game.fight.heroArt !== "" ? Game.fight.heroArt : "image://icons/hero"
                sourceSize.width: 128; sourceSize.height: 128
            }
            Image {
                anchors.fill: parent
                source: Game.fight.heroFrame !== "" ? "image://icons/" + Game.fight.heroFrame : ""
                sourceSize.width: 128; sourceSize.height: 128
            }
            MouseArea { objectName: "avatarButton"; anchors.fill: parent; onClicked: Game.actions.openPanel("GeRenXinXi") }
        }
        Column {
            id: topLines
            x: 98; y: 10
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
                id: currencyRow
                spacing: 14
                Repeater {
                    model: ["yinBiText", "jinBiText", "shenBingDianText"]
                    Text {
                        id: entry
                        required property var modelData
                        required property int index
                        text: screen.f[entry.modelData] !== undefined ? screen.f[entry.modelData] : ""
                        color: ["#dfe6f0", "#f6c453", "#9fd8ff"][entry.index]
                        font.pixelSize: 14
                    }
                }
            }
        }
        GameButton {
            objectName: "settingsButton"
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            implicitWidth: 64
            text: "设置"
            onClicked: { Game.actions.openPanel("SheZhi"); Game.actions.press("Setting.refreshSetting", []) }
        }
    }

    // Place: tower and floor, the difficulty in the game's own colour.
    Rectangle {
        id: placePlate
        y: 98
        width: 360; height: 58
        x: (screen.stageWidth - width) / 2
        radius: 12
        border.color: "#d8b25a"
        border.width: 1.5
        gradient: Gradient {
            GradientStop { position: 0; color: "#3a2c5c" }
            GradientStop { position: 1; color: "#211936" }
        }
        readonly property var lines: screen.f.placeLines !== undefined ? screen.f.placeLines : []
        Column {
            id: placeColumn
            anchors.centerIn: parent
            Text {
                objectName: "placeText"
                anchors.horizontalCenter: parent.horizontalCenter
                text: placePlate.lines.length > 0 ? placePlate.lines[0] : ""
                textFormat: Text.StyledText
                color: "#f6ead0"; font.pixelSize: 22; font.bold: true
            }
            Text {
                objectName: "difficultyText"
                anchors.horizontalCenter: parent.horizontalCenter
                visible: placePlate.lines.length > 1
                text: placePlate.lines.length > 1 ? placePlate.lines[1] : ""
                textFormat: Text.StyledText
                color: "#f6ead0"; font.pixelSize: 17; font.bold: true
                style: Text.Outline; styleColor: "#d9cfe6"
            }
        }
    }

    // The monster area: up to eight cards, two rows.
    Item {
        id: monsterArea
        objectName: "shuaGuaiQuYuGo"
        y: 160
        width: screen.stageWidth
        height: 292 + screen.stageExtra
        // Every monster's picture and card frame decoded once, off the UI
        // thread, as the screen is made: a wave of a kind or quality not seen
        // yet then finds them in Qt's pixmap cache instead of decoding them
        // in the tick. The cache knows a picture by its size and fill mode
        // too, so each is asked for as the cards ask for it.
        Repeater {
            model: Game.fight.monsterArt
            Image {
                required property string modelData
                visible: false
                asynchronous: true
                source: modelData
                sourceSize.width: 192; sourceSize.height: 192
                fillMode: Image.PreserveAspectFit
            }
        }
        Repeater {
            model: Game.monsterFrames
            Image {
                required property string modelData
                visible: false
                asynchronous: true
                source: modelData
                sourceSize.width: 128; sourceSize.height: 128
            }
        }
        Grid {
            id: monsterGrid
            anchors.centerIn: parent
            columns: 4
            spacing: 4
            columnSpacing: 8
            Repeater {
                id: monsterCards
                model: Game.fight.monsters
                FighterCard {
                    id: entry2
                    required property var model
                    objectName: "monsterCard"
                    visible: entry2.model.present
                    big: Game.fight.monsterCount <= 4
                    cosmetic: screen.cosmeticEffects
                    name: entry2.model.name
                    hpText: entry2.model.hpText
                    iconPath: entry2.model.iconPath
                    artPath: entry2.model.artPath
                    framePath: entry2.model.framePath
                    quality: entry2.model.quality
                    fill: entry2.model.fill
                    trail: entry2.model.trail
                    dead: entry2.model.isDead
                }
            }
        }
        Text {
            anchors.centerIn: parent
            visible: Game.fight.monsterCount === 0
            text: screen.hasFight ? "寻找怪物中……" : ""
            color: "#8f84a8"; font.pixelSize: 18
        }
        DefeatCard {
            x: 14; y: 4
            width: parent.width - 28
            v: screen.zhanBai
        }
    }

    // The hero, with its buffs and the two switches beside it.
    FighterCard {
        id: heroCard
        objectName: "heroCard"
        hero: true
        x: 12
        y: 456 + screen.stageExtra
        cosmetic: screen.cosmeticEffects
        name: screen.f.nameText !== undefined ? screen.f.nameText : ""
        hpText: screen.f.playerHPText !== undefined ? screen.f.playerHPText : ""
        iconPath: "hero"
        artPath: Game.fight.heroArt
        framePath: Game.fight.heroFrame
        fill: Game.fight.heroFill
        trail: Game.fight.heroTrail
    }
    Rectangle {
        id: statusPlate
        x: heroCard.x + heroCard.width + 10
        y: heroCard.y
        width: screen.stageWidth - x - 12
        height: heroCard.height
        radius: 12
        color: "#cc140f22"
        border.color: "#3d3252"
        Text {
            x: 12; y: 8
            text: "状态"
            color: "#b9aed0"; font.pixelSize: 14; font.bold: true
        }
        // Whether the automatic climb runs and why it stopped; the switch
        // below turns it back on.
        Text {
            id: climbLine
            objectName: "climbText"
            readonly property bool on: screen.zhanBai.ziDongOn === true
            anchors.right: parent.right; anchors.rightMargin: 10
            y: 8
            width: parent.width - 60
            horizontalAlignment: Text.AlignRight
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 10
            text: screen.zhanBai.ziDongText || ""
            color: on ? "#8fe07f" : "#ffb060"
            font.pixelSize: 14; font.bold: true
        }
        Flow {
            id: buffRow
            objectName: "buffRow"
            x: 10; y: 30
            width: parent.width - 20
            height: 84
            spacing: 6
            Repeater {
                id: buffIcons
                model: Game.fight.buffs
                BuffIcon {
                    id: entry3
                    required property var model
                    iconPath: entry3.model.icon
                    frame: entry3.model.frame
                    level: entry3.model.level
                    mask: entry3.model.mask
                }
            }
        }
        Column {
            id: toggles
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 8
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 6
            Repeater {
                model: [
                    { label: "离线收益", key: "liXianToggle", action: "Fight.liXianToggle" },
                    { label: "自动闯关", key: "ziDongFightToggle", action: "Fight.ziDongFightToggle" }
                ]
                GameToggle {
                    id: entry4
                    required property var modelData
                    objectName: entry4.modelData.key
                    width: statusPlate.width - 20
                    label: entry4.modelData.label
                    on: screen.f[entry4.modelData.key] === true
                    enabled: Game.actions.hasAction(entry4.modelData.action)
                    onToggled: Game.actions.press(entry4.modelData.action, [on ? "off" : "on"])
                }
            }
        }
    }

    // Experience.
    Item {
        id: expRow
        y: 632 + screen.stageExtra
        x: 12
        width: screen.stageWidth - 24
        height: 20
        ProgressBar {
            anchors.fill: parent
            value: screen.f.playerExpSlider !== undefined ? screen.f.playerExpSlider : 0
            fillColor: "#7aa8ff"
        }
        Text {
            anchors.centerIn: parent
            text: screen.f.playerExpText !== undefined ? "EXP  " + screen.f.playerExpText : ""
            color: "#ffffff"; font.pixelSize: 13; font.bold: true
            style: Text.Outline; styleColor: "#1a1424"
        }
    }

    NavigationBar {
        id: nav
        y: 660 + screen.stageExtra
        x: (screen.stageWidth - width) / 2
    }

    CombatLogView {
        id: logView
        x: screen.sideLog ? screen.stageWidth : 10
        y: screen.sideLog ? topBar.height + 6 : 710 + screen.stageExtra
        width: screen.sideLog ? parent.width - screen.stageWidth - 10 : parent.width - 20
        height: screen.sideLog ? parent.height - 70 - 6 - y : parent.height - 788 - screen.stageExtra
    }

    BottomTabs {
        id: tabs
        y: parent.height - 70
        width: parent.width
        height: 70
    }

    function cardOf(target) {
        for (var i = 0; i < monsterCards.count; ++i) {
            var card = monsterCards.itemAt(i) as FighterCard
            if (card && card.name === target)
                return card
        }
        return null
    }
    // A hit: the hero lunges at the card it struck, which flashes; a
    // victory shakes the stage.
    function playEffect(kind, target) {
        if (!cosmeticEffects)
            return
        if (kind === "attack") {
            var card = cardOf(target)
            if (card) {
                var from = heroCard.centre(screen)
                var to = card.centre(screen)
                heroCard.lunge(to.x - from.x, to.y - from.y)
                card.flash()
            }
        } else if (kind === "victory") {
            stageShake.restart()
        } else if (kind === "levelUp") {
            levelUp.restart()
        }
    }
    // A level gained: a golden glow over the hero and the words rising.
    Item {
        id: levelUpBanner
        objectName: "levelUpBanner"
        x: heroCard.x - 8; y: heroCard.y - 8
        width: heroCard.width + 16; height: heroCard.height + 16
        z: 5
        opacity: 0
        Rectangle {
            anchors.fill: parent
            radius: 16
            color: "#33ffd34d"
            border.color: "#ffd34d"; border.width: 4
        }
        Text {
            id: levelUpText
            anchors.horizontalCenter: parent.horizontalCenter
            y: 10
            text: "等级提升！"
            color: "#ffe89a"; font.pixelSize: 30; font.bold: true
            style: Text.Outline; styleColor: "#7a4a00"
        }
    }
    SequentialAnimation {
        id: levelUp
        PropertyAction { target: levelUpText; property: "y"; value: 40 }
        ParallelAnimation {
            NumberAnimation { target: levelUpBanner; property: "opacity"; from: 0; to: 1; duration: 180 }
            NumberAnimation { target: levelUpText; property: "y"; to: 0; duration: 500; easing.type: Easing.OutBack }
        }
        PauseAnimation { duration: 500 }
        NumberAnimation { target: levelUpBanner; property: "opacity"; to: 0; duration: 400 }
    }
    SequentialAnimation {
        id: stageShake
        NumberAnimation { target: monsterArea; property: "scale"; to: 1.04; duration: 90 }
        NumberAnimation { target: monsterArea; property: "scale"; to: 1; duration: 210; easing.type: Easing.OutBack }
    }
    // Where a fighter's floating number starts: inside its picture, high
    // enough that the fall the game gives it ends above the name.
    function floatStartOf(target, into, drop, h) {
        var card = cardOf(target)
        return (card ? card : heroCard).floatStart(into, drop, h)
    }
    // The same for a monster's card only, or the emptied slot it last held;
    // null when no card had that name.
    function cardFloatStart(target, into, drop, h) {
        var card = cardOf(target)
        for (var i = 0; !card && target !== "" && i < monsterCards.count; ++i) {
            var slot = monsterCards.itemAt(i) as FighterCard
            if (slot && slot.lastName === target)
                card = slot
        }
        return card ? card.floatStart(into, drop, h) : null
    }
    // Where a floating text or an effect belongs: a monster card by name,
    // the monster area, else the hero.
    function anchorOf(target, into) {
        for (var i = 0; i < monsterCards.count; ++i) {
            var card = monsterCards.itemAt(i) as FighterCard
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
