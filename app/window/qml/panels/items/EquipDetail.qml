import QtQuick
import Kelvora

// The equipment detail view: the piece's texts and the main button ("穿上",
// "替换" or "卸下" as the game says), sell and forge.
PanelFrame {
    id: detail
    objectName: "equipDetail"
    panelName: "ZhuangBeiXiangQing"
    title: "装备详情"
    panelHeight: 640
    signal acted()
    viewName: "Equi"
    onVisibleChanged: if (visible) reload()

    function act(action) {
        Game.actions.press(action, [])
        detail.acted()
    }

    ItemHeader { id: head; v: detail.v }
    Flickable {
        id: texts
        anchors.top: head.bottom
        anchors.topMargin: 14
        anchors.bottom: buttons.top
        anchors.bottomMargin: 12
        width: parent.width
        clip: true
        contentHeight: textColumn.height
        Column {
            id: textColumn
            width: parent.width
            spacing: 8
            Text {
                objectName: "equipGuDing"
                width: parent.width
                textFormat: Text.StyledText
                text: GameText.html(detail.v.guDingShuXing || "")
                color: "#ffe7a8"; font.pixelSize: 19; font.bold: true
            }
            Text {
                text: "附加词条"
                color: "#b9aed0"; font.pixelSize: 15
            }
            Text {
                objectName: "equipCiTiao"
                width: parent.width
                textFormat: Text.StyledText
                text: GameText.html(detail.v.ciTiao || "")
                color: "#9fd8ff"; font.pixelSize: 17
                lineHeight: 1.15
            }
            Text {
                width: parent.width
                wrapMode: Text.Wrap
                textFormat: Text.StyledText
                text: GameText.html(detail.v.jianJie || "")
                color: "#a89cc0"; font.pixelSize: 15
            }
        }
    }
    Row {
        id: buttons
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 12
        GameButton {
            objectName: "equipMainButton"
            text: detail.v.mainButton || ""
            implicitWidth: 128
            tone: "#2f6b3a"
            onClicked: if (detail.v.mainButtonAction) detail.act(detail.v.mainButtonAction)
        }
        GameButton {
            objectName: "equipSell"
            visible: detail.v.sellShown === true
            text: "出售"
            implicitWidth: 128
            tone: "#6b2a3a"
            onClicked: detail.act("Equi.ChuShouZhuangBei")
        }
        GameButton {
            objectName: "equipForge"
            text: "打造"
            implicitWidth: 128
            onClicked: detail.act("Equi.ZhuangBeiDaZao")
        }
    }
}
