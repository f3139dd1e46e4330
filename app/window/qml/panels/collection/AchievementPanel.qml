import QtQuick
import Kelvora

// Achievements: evaluated when the panel opens; the count and a recycling
// list with the finished stamp.
PanelFrame {
    id: panel
    panelName: "ChengJiu"
    title: "成就"
    panelHeight: 820
    viewName: "ChengJiu"

    // The press's refresh reads the view: no read of its own before it.
    onVisibleChanged: {
        if (visible)
            Game.actions.press("ChengJiu.RefreshChengJiuPanel", [])
    }

    Row {
        id: head
        spacing: 10
        Text { text: "已完成"; color: "#b9aed0"; font.pixelSize: 18; anchors.verticalCenter: parent.verticalCenter }
        Text {
            objectName: "achievementCount"
            text: panel.v.chengJiuCntText || ""
            color: "#f6d98c"; font.pixelSize: 22; font.bold: true
        }
    }

    LaterOnFirstShow { id: listLater; panel: panel }
    ListView {
        id: list
        objectName: "achievementList"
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
        model: listLater.ready ? Game.panels.list("ChengJiu") : null
        delegate: Rectangle {
            id: entry
            required property var model
            objectName: "achievementCell"
            readonly property var c: entry.model.cell || ({})
            readonly property color tint: c.pinZhiColor ? c.pinZhiColor : "#d9d0e8"
            width: list.width
            height: 96
            radius: 10
            color: Qt.rgba(tint.r * 0.18 + 0.08, tint.g * 0.14 + 0.07, tint.b * 0.2 + 0.12, 1)
            border.color: Qt.darker(tint, 1.6)
            Rectangle { width: 6; height: parent.height - 16; x: 6; y: 8; radius: 3; color: entry.tint }
            Column {
                x: 22; y: 10
                width: parent.width - 130
                spacing: 4
                Text {
                    objectName: "achievementName"
                    text: entry.c.chengJiuNameText || ""
                    color: entry.tint
                    font.pixelSize: 19; font.bold: true
                    width: parent.width; elide: Text.ElideRight
                }
                Text {
                    textFormat: Text.StyledText
                    text: GameText.html(entry.c.wanChengTiaoJianText || "")
                    color: "#d9d0e8"; font.pixelSize: 15
                    width: parent.width; elide: Text.ElideRight
                }
                Text {
                    textFormat: Text.StyledText
                    text: GameText.html(entry.c.wanChengJiangLiText || "")
                    color: "#f6c453"; font.pixelSize: 15
                    width: parent.width; elide: Text.ElideRight
                }
            }
            // How far an unfinished one is.
            Column {
                visible: (entry.c.jinDuText || "") !== ""
                anchors.right: parent.right
                anchors.rightMargin: 14
                anchors.verticalCenter: parent.verticalCenter
                width: 96
                spacing: 4
                Text {
                    objectName: "achievementProgress"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 10
                    text: entry.c.jinDuText || ""
                    color: "#d9d0e8"; font.pixelSize: 15; font.bold: true
                }
                ProgressBar {
                    width: parent.width
                    height: 10
                    value: entry.c.jinDuValue || 0
                    fillColor: entry.tint
                }
            }
            // The finished stamp.
            Rectangle {
                objectName: "achievementDone"
                visible: entry.c.yiWanChengTuPian === true
                anchors.right: parent.right
                anchors.rightMargin: 14
                anchors.verticalCenter: parent.verticalCenter
                width: 86; height: 40
                radius: 8
                rotation: -12
                color: "transparent"
                border.color: "#e04848"
                border.width: 3
                Text { anchors.centerIn: parent; text: "已完成"; color: "#ff6060"; font.pixelSize: 18; font.bold: true }
            }
        }
    }
}
