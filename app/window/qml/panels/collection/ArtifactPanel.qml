import QtQuick
import Kelvora

// Artifacts: the owned ones in a recycling list, the shards, and the detail
// view with the bonus, the next level's costs and the upgrade.
PanelFrame {
    id: panel
    panelName: "shenQiJieMian"
    title: "神器"
    panelHeight: 820
    viewName: "ShenQi"
    readonly property var x_: v.xiangQing || ({})
    property bool detailOpen: false

    // The press's refresh reads the view: no read of its own before it.
    onVisibleChanged: {
        if (visible) {
            detailOpen = false
            Game.actions.press("ShenQi.RefreshPanel", [])
        }
    }

    Row {
        id: head
        width: parent.width
        spacing: 20
        Text { objectName: "artifactCount"; text: panel.v.shenQiCntText || ""; color: "#f6d98c"; font.pixelSize: 20; font.bold: true }
        Text { objectName: "artifactShards"; text: panel.v.shenYunSuiPianText || ""; color: "#c9a6ff"; font.pixelSize: 20 }
    }

    LaterOnFirstShow { id: listLater; panel: panel }
    ListView {
        id: list
        objectName: "artifactList"
        anchors.top: head.bottom
        anchors.topMargin: 12
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true
        reuseItems: true  // scrolled-out cells are refilled, not remade
        spacing: 8
        // Bound a frame after the first opening, which then makes its cells
        // apart from the panel's own layout, and kept: a later opening
        // refreshes the cells instead of making them again.
        model: listLater.ready ? Game.panels.list("ShenQi") : null
        delegate: Rectangle {
            id: entry
            required property var model
            objectName: "artifactCell"
            readonly property var c: entry.model.cell || ({})
            width: list.width
            height: 104
            radius: 10
            color: "#2a2140"
            border.color: "#4b3d66"
            Item {
                id: pic
                x: 10; y: 10
                width: 84; height: 84
                Image { anchors.fill: parent; anchors.margins: 8; source: entry.c.tuPian ? "image://icons/" + entry.c.tuPian : ""; sourceSize.width: 96; sourceSize.height: 96; asynchronous: true }
                Image { anchors.fill: parent; source: entry.c.waiKuang ? "image://icons/" + entry.c.waiKuang : ""; sourceSize.width: 96; sourceSize.height: 96; asynchronous: true }
            }
            Column {
                anchors.left: pic.right
                anchors.leftMargin: 12
                anchors.right: more.left
                anchors.rightMargin: 8
                y: 12
                spacing: 4
                Row {
                    spacing: 10
                    Text { objectName: "artifactName"; text: entry.c.shenQiNameText || ""; color: "#f6d98c"; font.pixelSize: 19; font.bold: true }
                    Text { objectName: "artifactLevel"; text: entry.c.shenQiLvText || ""; color: "#8fe08a"; font.pixelSize: 17 }
                }
                Text {
                    text: entry.c.shenQiJianJieText || ""
                    color: "#b9aed0"; font.pixelSize: 14
                    width: parent.width
                    wrapMode: Text.Wrap; maximumLineCount: 2; elide: Text.ElideRight
                }
            }
            GameButton {
                id: more
                objectName: "artifactMore"
                anchors.right: parent.right
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                implicitWidth: 72
                fontSize: 16
                text: "详情"
                onClicked: {
                    Game.actions.press("ShenQi.ChaKanShenQiXiangQing", [String(entry.c.index)])
                    panel.detailOpen = panel.x_.visible === true
                }
            }
        }
    }

    Rectangle {
        objectName: "artifactDetail"
        visible: panel.detailOpen && panel.x_.visible === true
        anchors.centerIn: parent
        width: parent.width
        height: 470
        radius: 14
        color: "#241c3a"
        border.color: "#d8b25a"
        border.width: 2
        MouseArea { anchors.fill: parent }
        Item {
            id: bigPic
            anchors.horizontalCenter: parent.horizontalCenter
            y: 20
            width: 130; height: 130
            Rectangle { anchors.fill: parent; radius: 14; color: "#2a2140" }
            Image { asynchronous: true; anchors.fill: parent; anchors.margins: 12; source: panel.x_.tuPian ? "image://icons/" + panel.x_.tuPian : ""; sourceSize.width: 160; sourceSize.height: 160 }
            Image { asynchronous: true; anchors.fill: parent; source: panel.x_.waiKuang ? "image://icons/" + panel.x_.waiKuang : ""; sourceSize.width: 160; sourceSize.height: 160 }
        }
        Column {
            anchors.top: bigPic.bottom
            anchors.topMargin: 12
            anchors.horizontalCenter: parent.horizontalCenter
            width: parent.width - 40
            spacing: 8
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 12
                Text { objectName: "artifactDetailName"; text: panel.x_.shenQiNameText || ""; color: "#f6d98c"; font.pixelSize: 24; font.bold: true }
                Text { objectName: "artifactDetailLevel"; text: panel.x_.shenQiLvText || ""; color: "#8fe08a"; font.pixelSize: 20; anchors.verticalCenter: parent.verticalCenter }
            }
            Text {
                objectName: "artifactDetailBonus"
                anchors.horizontalCenter: parent.horizontalCenter
                textFormat: Text.StyledText
                text: GameText.html(panel.x_.shenQiJiaChengText || "")
                color: "#8fe08a"; font.pixelSize: 19
            }
            Text { text: "升级消耗"; color: "#b9aed0"; font.pixelSize: 16 }
            Repeater {
                model: [{ label: "银币", tone: "#dfe6f0" }, { label: "神陨碎片", tone: "#c9a6ff" }]
                Row {
                    id: entry2
                    required property int index
                    required property var modelData
                    spacing: 10
                    Text { text: entry2.modelData.label; color: entry2.modelData.tone; font.pixelSize: 17; width: 90; height: 26; verticalAlignment: Text.AlignVCenter }
                    Text {
                        objectName: "artifactCost" + entry2.index
                        text: (panel.x_.shenQiCaiLiaoText || [])[entry2.index] || ""
                        color: (panel.x_.shenQiCaiLiaoLack || [])[entry2.index] === true ? "#ff5a4a" : "#f6ead0"
                        font.pixelSize: 17
                        height: 26; verticalAlignment: Text.AlignVCenter
                    }
                }
            }
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 18
            spacing: 24
            GameButton {
                objectName: "artifactUpgrade"
                readonly property bool affordable: panel.x_.shengJiAffordable === true
                text: "升级"; implicitWidth: 140
                tone: affordable ? "#2f6b3a" : "#4a4452"
                opacity: affordable ? 1 : 0.55
                onClicked: Game.actions.press("ShenQi.ShenQiShengJi", [])
            }
            GameButton { text: "返回"; implicitWidth: 140; onClicked: { panel.detailOpen = false; Game.actions.press("ShenQi.RefreshPanel", []) } }
        }
    }
}
