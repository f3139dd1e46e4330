import QtQuick
import Kelvora

// The attribute tab: the attribute page (dungeon value, then the main-line
// value in brackets, then the amplifications) and the talent page.
PanelFrame {
    id: panel
    objectName: "attributePanel"
    panelName: "ShuXing"
    title: "属性"
    panelHeight: 860
    viewName: "PlayerAttributePanel"
    onVisibleChanged: {
        // The press's refresh reads the view: no read of its own before it.
        if (visible) {
            Game.actions.press("PlayerAttributePanel.OnEnable", [])
        }
    }

    Row {
        id: pages
        spacing: 10
        GameButton {
            objectName: "attributePage"
            text: "属性"; implicitWidth: 110
            tone: panel.v.shuXingGo === true ? "#4a3a70" : "#2a2340"
            onClicked: Game.actions.press("PlayerAttributePanel.RefreshAttributePanel", [])
        }
        GameButton {
            objectName: "talentPage"
            text: "天赋"; implicitWidth: 110
            tone: panel.v.tianFuGo === true ? "#4a3a70" : "#2a2340"
            onClicked: Game.actions.press("PlayerAttributePanel.RefreshTianFuPanel", [])
        }
    }
    Text {
        objectName: "attrLevel"
        anchors.right: parent.right
        anchors.verticalCenter: pages.verticalCenter
        visible: panel.v.shuXingGo === true
        text: panel.v.levelText || ""
        color: "#f6d98c"; font.pixelSize: 20; font.bold: true
    }

    // The amplifications come a frame after the rest on the first opening,
    // which otherwise laid out two dozen new texts and their nodes at once.
    LaterOnFirstShow { id: amplificationsLater; panel: panel }

    Item {
        id: attributePage
        visible: panel.v.shuXingGo === true
        anchors.top: pages.bottom
        anchors.topMargin: 14
        anchors.bottom: parent.bottom
        width: parent.width
        Rectangle {
            id: combat
            width: parent.width
            height: combatColumn.height + 20
            radius: 8
            color: "#15102a"
            border.color: "#3d3252"
            Column {
                id: combatColumn
                x: 14; y: 10
                width: parent.width - 28
                spacing: 3
                Repeater {
                    model: ["maxHPText", "attackText", "DefText", "pDefText", "attackIntervalText",
                            "criticalRateText", "criticalDamageText", "hitRateText",
                            "dodgeRateText", "STRText", "AGIText", "CONText", "INTText"]
                    Text {
                        id: entry
                        required property int index
                        required property var modelData
                        objectName: "attr_" + entry.modelData
                        width: combatColumn.width
                        elide: Text.ElideRight
                        text: panel.v[entry.modelData] || ""
                        color: entry.index % 2 === 0 ? "#f6ead0" : "#d9d0e8"
                        font.pixelSize: 18
                    }
                }
            }
        }
        Rectangle {
            visible: amplificationsLater.ready
            anchors.top: combat.bottom
            anchors.topMargin: 10
            width: parent.width
            height: zengFuGrid.height + 20
            radius: 8
            color: "#15102a"
            border.color: "#3d3252"
            Grid {
                id: zengFuGrid
                x: 14; y: 10
                columns: 2
                columnSpacing: 12
                rowSpacing: 3
                Repeater {
                    model: ["yiJieSTRZengFuText", "erJieSTRZengFuText",
                            "yiJieAGIZengFuText", "erJieAGIZengFuText",
                            "yiJieCONZengFuText", "erJieCONZengFuText",
                            "yiJieINTZengFuText", "erJieINTZengFuText",
                            "yiJieExpZengFuText", "erJieExpZengFuText",
                            "zuiZhongExpRateText"]
                    Text {
                        id: entry2
                        required property var modelData
                        objectName: "attr_" + entry2.modelData
                        width: 200
                        elide: Text.ElideRight
                        text: amplificationsLater.ready ? panel.v[entry2.modelData] || "" : ""
                        color: "#9fd8ff"
                        font.pixelSize: 16
                    }
                }
            }
        }
    }

    Column {
        id: talentPage
        visible: panel.v.tianFuGo === true
        anchors.top: pages.bottom
        anchors.topMargin: 40
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 18
        Text {
            objectName: "talentAll"
            anchors.horizontalCenter: parent.horizontalCenter
            text: panel.v.allTianFuPointsText || ""
            color: "#f6ead0"; font.pixelSize: 24; font.bold: true
        }
        Text {
            objectName: "talentLeft"
            anchors.horizontalCenter: parent.horizontalCenter
            text: panel.v.shenYuTianFuPointsText || ""
            color: "#9fd8ff"; font.pixelSize: 22
        }
        Text {
            objectName: "talentHint"
            width: 400
            anchors.horizontalCenter: parent.horizontalCenter
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            lineHeight: 1.3
            text: panel.v.tianFuHintText || ""
            color: "#9a90b0"; font.pixelSize: 17
        }
    }
}
