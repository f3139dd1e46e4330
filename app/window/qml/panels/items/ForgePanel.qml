import QtQuick
import Kelvora

// The forge: the piece, its fixed attribute and five affix labels (with the
// New and Up marks of the last enhancement), the five stone slots, and the
// enhance, reforge and promote buttons with their confirmations.
PanelFrame {
    id: forge
    objectName: "forgePanel"
    panelName: "DaZao"
    title: "打造"
    panelHeight: 800
    signal acted()
    viewName: "DaZao"
    readonly property var slots: v.caiLiaoSlots !== undefined ? v.caiLiaoSlots : []
    readonly property var ciTiao: v.ciTiao !== undefined ? v.ciTiao : []
    onVisibleChanged: {
        if (visible) {
            reload()
        } else {
            // A confirmation left open must not greet the next piece.
            if (v.chongSuShown === true)
                Game.actions.press("DaZao.HideChongSuPanel", [])
            if (v.jinShengShown === true)
                Game.actions.press("DaZao.HideJinShengPanel", [])
        }
    }

    function act(action) {
        Game.actions.press(action, [])
        forge.acted()
    }

    ItemHeader { id: head; v: forge.v }
    Column {
        id: attrs
        anchors.top: head.bottom
        anchors.topMargin: 12
        width: parent.width
        spacing: 6
        Text {
            objectName: "forgeGuDing"
            width: parent.width
            textFormat: Text.StyledText
            text: GameText.html(forge.v.guDingShuXing || "")
            color: "#ffe7a8"; font.pixelSize: 19; font.bold: true
        }
        Repeater {
            model: forge.ciTiao
            Rectangle {
                id: entry
                required property int index
                required property var modelData
                width: attrs.width
                height: 32
                radius: 6
                color: "#241c3a"
                Text {
                    objectName: "forgeCiTiao" + entry.index
                    x: 12
                    anchors.verticalCenter: parent.verticalCenter
                    textFormat: Text.StyledText
                    text: GameText.html(entry.modelData)
                    color: entry.modelData === "???" ? "#6b6074" : "#9fd8ff"
                    font.pixelSize: 17
                }
            }
        }
    }

    Text {
        id: stoneTitle
        anchors.top: attrs.bottom
        anchors.topMargin: 14
        text: "强化石  所需(拥有)"
        color: "#b9aed0"; font.pixelSize: 15
    }
    Row {
        id: stoneRow
        objectName: "stoneSlots"
        anchors.top: stoneTitle.bottom
        anchors.topMargin: 6
        spacing: 8
        Repeater {
            model: 5
            Item {
                id: entry2
                required property int index
                readonly property var slot: forge.slots.length > entry2.index ? forge.slots[entry2.index] : ({})
                width: 80; height: 112
                opacity: slot.shown === true ? 1 : 0
                Rectangle { width: 80; height: 80; radius: 8; color: "#241c3a"; border.color: "#3d3252" }
                Image {
                    // Drawn off the UI thread: a picture seen for the first time must not
                    // hold up the frame that shows it.
                    asynchronous: true
                    x: 12; y: 12; width: 56; height: 56
                    source: "image://icons/icon/" + (40008 + entry2.index)
                    sourceSize.width: 96; sourceSize.height: 96
                }
                Text {
                    x: 4; y: 4
                    text: (entry2.index + 1) + "级"
                    color: "#f6ead0"; font.pixelSize: 12; font.bold: true
                    style: Text.Outline; styleColor: "#101018"
                }
                Text {
                    objectName: "stoneCount" + entry2.index
                    y: 82
                    width: 80
                    horizontalAlignment: Text.AlignHCenter
                    text: parent.slot.count !== undefined ? parent.slot.count.replace("\n", " ") : ""
                    // Fewer held than needed: red.
                    color: parent.slot.lack === true ? "#ff5a4a" : "#f6ead0"; font.pixelSize: 14
                }
            }
        }
    }

    Row {
        id: buttons
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 12
        GameButton {
            objectName: "forgeEnhance"
            text: forge.v.okButton || "强化"
            implicitWidth: 128
            // Looks resting while a stone is short; a press still says which.
            readonly property bool affordable: forge.v.okAffordable === true
            tone: affordable ? "#2f6b3a" : "#4a4452"
            opacity: affordable ? 1 : 0.55
            onClicked: forge.act("DaZao.QiangHua")
        }
        GameButton {
            objectName: "forgeReforge"
            text: "重塑"
            implicitWidth: 128
            onClicked: forge.act("DaZao.RefreshChongSuPanel")
        }
        GameButton {
            objectName: "forgePromote"
            text: "晋升"
            implicitWidth: 128
            tone: "#6b4a1a"
            onClicked: forge.act("DaZao.RefreshJinShengPanel")
        }
    }

    ForgeConfirm {
        objectName: "reforgeConfirm"
        shown: forge.v.chongSuShown === true
        title: "重塑"
        note: "确认重塑此装备？"
        stock: forge.v.chongSuStock || ""
        onConfirmed: forge.act("DaZao.ChongSu")
        onCancelled: forge.act("DaZao.HideChongSuPanel")
    }
    ForgeConfirm {
        objectName: "promoteConfirm"
        shown: forge.v.jinShengShown === true
        title: "晋升"
        note: "确认晋升此装备？"
        stock: forge.v.jinShengStock || ""
        onConfirmed: forge.act("DaZao.JinSheng")
        onCancelled: forge.act("DaZao.HideJinShengPanel")
    }
}
