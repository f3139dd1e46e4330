import QtQuick
import Kelvora

// Floating tips, damage numbers and the attack, death and victory effects.
// Where and how each one moves is the game's (offsets, fade, scale, life).
Item {
    id: floatLayer
    property var fighters
    // Tips float over the panels; fighters' numbers and effects stay under them.
    property bool tips: false
    z: tips ? 40 : 15

    // An effect's motion on the fight screen (lunge, flash, shake) plays once,
    // as it begins; its ring below fills a slot kept between effects.
    Connections {
        target: floatLayer.tips ? null : Game.floats
        function onEffectStarted(kind, target) {
            if (floatLayer.fighters)
                floatLayer.fighters.playEffect(kind, target)
        }
    }
    Repeater {
        model: floatLayer.tips ? null : Game.floats.effects
        Item {
            id: entry
            required property var model
            objectName: "effectRing"
            // A slot's ring: hidden while the slot waits for the next effect.
            // A level gained plays on the hero's card itself (the fight screen).
            visible: entry.model.present && entry.model.kind !== "levelUp"
            readonly property point at: floatLayer.fighters ? floatLayer.fighters.anchorOf(entry.model.target, floatLayer) : Qt.point(270, 480)
            x: at.x; y: at.y
            readonly property real t: Math.min(1, entry.model.age / 0.5)
            Rectangle {
                anchors.centerIn: parent
                width: (entry.model.kind === "victory" ? 320 : 90) * (0.6 + 0.6 * parent.t)
                height: width
                radius: width / 2
                color: "transparent"
                border.width: entry.model.kind === "attack" ? 6 : 10
                border.color: entry.model.kind === "attack" ? "#ffe08a" : model.kind === "victory" ? "#ffd34d" : "#b26bff"
                opacity: 1 - parent.t
            }
            Text {
                anchors.centerIn: parent
                visible: entry.model.kind !== "death"
                text: entry.model.kind === "victory" ? "★" : "✶"
                color: "#fff0b0"
                font.pixelSize: entry.model.kind === "victory" ? 90 : 46
                opacity: 1 - parent.t
                scale: 0.8 + parent.t * 0.6
            }
        }
    }

    Repeater {
        model: floatLayer.tips ? Game.floats.tips : Game.floats.stage
        Text {
            id: entry2
            required property var model
            objectName: floatLayer.tips ? "floatingTip" : "floatingText"
            // A slot's text: hidden while the slot waits for the next one.
            visible: entry2.model.present
            // A fighter's number starts inside its picture so its fall (the
            // game's 100 canvas units) ends above the name; numbers born
            // together stand side by side.
            // A fighter's number stays where its card last was: the killing
            // blow's card goes while its number still falls, and must not
            // hand it to the hero. Tips stand in the game's column of tips
            // (model.y, Y-up, below the first), the first high on the
            // screen, clear of a centred card's title.
            property point fighterStart: Qt.point(270, 480)
            readonly property string target: entry2.model.target
            // Null while no card has the target's name (the hero's own, a
            // card not laid out yet, a card gone).
            readonly property var cardStart: entry2.model.style === "fighter" && floatLayer.fighters
                                             ? floatLayer.fighters.cardFloatStart(entry2.model.target, floatLayer, 50, font.pixelSize) : null
            onCardStartChanged: if (cardStart) fighterStart = cardStart
            // A slot's roles change one by one: placed again until the new
            // text's target and style have come too.
            readonly property string placedFor: entry2.model.uid + "|" + entry2.model.style + "|" + entry2.model.target
            function place() {
                if (entry2.model.style === "fighter" && floatLayer.fighters)
                    fighterStart = cardStart ? cardStart : floatLayer.fighters.floatStartOf(entry2.model.target, floatLayer, 50, font.pixelSize)
            }
            onPlacedForChanged: place()
            Component.onCompleted: place()
            readonly property point at: entry2.model.style === "tip" ? Qt.point(floatLayer.width / 2, floatLayer.height * 0.26 - entry2.model.y)
                                      : model.style === "rect" ? Qt.point(model.x, floatLayer.height - model.y)
                                      : fighterStart
            readonly property real stagger: entry2.model.style === "fighter" ? ((Number(model.uid) % 3) - 1) * 22 : 0
            x: at.x - width / 2 + stagger
            // The game's offsets are Y-up; the screen's Y grows downwards.
            y: at.y - height / 2 - entry2.model.dy
            text: entry2.model.text
            color: entry2.model.red ? "#ff2020" : "#ffffff"
            font.pixelSize: Math.max(1, entry2.model.fontSize)
            font.bold: true
            style: Text.Outline
            styleColor: entry2.model.style === "tip" ? "#3b1f00" : "#000000"
            // The fade and the pop in size are cosmetic: the battery saver
            // shows the number plain until it goes, which also keeps each
            // tick to one frame (a layer drawn in a frame asks for another).
            opacity: Game.clock.batterySaver ? 1 : entry2.model.alpha
            scale: Game.clock.batterySaver ? 1 : entry2.model.scale
            // Otherwise a fighter's number is drawn once into a picture that
            // the fade and the scale then move: as text, every step
            // re-rasterised its glyphs at a new scale. The margin holds the
            // outline.
            layer.enabled: entry2.model.present && !Game.clock.batterySaver && model.style !== "tip"
            layer.smooth: true
            layer.sourceRect: Qt.rect(-2, -2, width + 4, height + 4)
            Rectangle {
                visible: entry2.model.style === "tip"
                z: -1
                anchors.centerIn: parent
                width: parent.width + 40
                height: parent.height + 14
                radius: height / 2
                color: "#c0201830"
            }
        }
    }
}
