import QtQuick
import Kelvora

// Rebirth: the required level, the pending random points with their
// re-rolls, the worn score and the two gain summaries.
PanelFrame {
    id: panel
    objectName: "rebirthPanel"
    panelName: "zhuanShengJieMian"
    title: "转生"
    panelHeight: 760
    viewName: "Reincarnation"
    onVisibleChanged: {
        if (visible)
            reload()
        if (!visible && Game.panels.panel("Reincarnation").visible === true)
            Game.actions.press("Reincarnation.OnDisable", [])
    }

    component Line: Row {
        property alias label: l.text
        property alias value: r.text
        property alias valueName: r.objectName
        spacing: 8
        height: 28
        Text { id: l; width: 150; anchors.verticalCenter: parent.verticalCenter; color: "#b9aed0"; font.pixelSize: 18 }
        Text { id: r; anchors.verticalCenter: parent.verticalCenter; color: "#f6ead0"; font.pixelSize: 18; font.bold: true }
    }

    Column {
        id: lines
        width: parent.width
        spacing: 8
        Line { label: "转生需求等级"; value: panel.v.needLevelText || ""; valueName: "rebirthNeed" }
        Line { label: "一阶经验倍率"; value: panel.v.expRateText ? "+" + panel.v.expRateText : "" }
        Line { label: "穿戴装备评分"; value: panel.v.zhuangBeiFenShuText || ""; valueName: "rebirthScore" }
    }

    Rectangle {
        id: points
        anchors.top: lines.bottom
        anchors.topMargin: 14
        width: parent.width
        height: 150
        radius: 10
        color: "#15102a"
        border.color: "#3d3252"
        Text { x: 14; y: 10; text: "随机属性点"; color: "#f6d98c"; font.pixelSize: 18; font.bold: true }
        Grid {
            x: 14; y: 42
            columns: 2
            columnSpacing: 40
            rowSpacing: 8
            Repeater {
                model: [["力量", "randomSTRText"], ["敏捷", "randomAGIText"],
                        ["体质", "randomCONText"], ["智力", "randomINTText"]]
                Row {
                    id: entry
                    required property var modelData
                    spacing: 10
                    Text { text: entry.modelData[0]; color: "#b9aed0"; font.pixelSize: 18 }
                    Text {
                        objectName: "rebirth_" + entry.modelData[1]
                        text: panel.v[entry.modelData[1]] || ""
                        color: "#8fe08a"; font.pixelSize: 20; font.bold: true
                    }
                }
            }
        }
        Row {
            anchors.right: parent.right; anchors.rightMargin: 14
            anchors.bottom: parent.bottom; anchors.bottomMargin: 12
            spacing: 10
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "剩余刷新"
                color: "#b9aed0"; font.pixelSize: 16
            }
            Text {
                objectName: "rebirthRerolls"
                anchors.verticalCenter: parent.verticalCenter
                text: panel.v.shuaXinCiShuText || ""
                color: "#f6ead0"; font.pixelSize: 18; font.bold: true
            }
            GameButton {
                objectName: "rebirthReroll"
                text: "刷新"
                onClicked: Game.actions.press("Reincarnation.RefreshRandomPoint", [])
            }
        }
    }

    Row {
        id: gains
        anchors.top: points.bottom
        anchors.topMargin: 14
        spacing: 14
        Rectangle {
            width: 213; height: 190; radius: 10
            color: "#15102a"; border.color: "#3d3252"
            Text {
                x: 12; y: 10; width: parent.width - 24
                textFormat: Text.StyledText
                text: GameText.html(panel.v.guDingShouYiText || "")
                color: "#d9d0e8"; font.pixelSize: 17
            }
        }
        Rectangle {
            width: 213; height: 190; radius: 10
            color: "#15102a"; border.color: "#3d3252"
            Text {
                objectName: "rebirthExtra"
                x: 12; y: 10; width: parent.width - 24
                wrapMode: Text.Wrap
                textFormat: Text.StyledText
                text: GameText.html(panel.v.eWaiShouYiText || "")
                color: "#d9d0e8"; font.pixelSize: 17
            }
        }
    }

    GameButton {
        objectName: "rebirthButton"
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        implicitWidth: 200; implicitHeight: 50; fontSize: 22
        text: "转生"
        tone: "#6b4a1a"
        enabled: panel.v.zhuanShengButtonEnabled === true
        // Asked first: the card says what it resets and what it keeps.
        onClicked: Game.actions.press("QueRen.ask", ["Reincarnation.ZhuanSheng"])
    }
}
