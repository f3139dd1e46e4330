import QtQuick
import Kelvora

// The material detail view. Materials cannot be sold: the sell button has
// no action in the game.
PanelFrame {
    id: detail
    objectName: "materialDetail"
    panelName: "CaiLiaoXiangQing"
    title: "材料详情"
    panelHeight: 460
    viewName: "CaiLiao"
    onVisibleChanged: if (visible) reload()

    ItemHeader { id: head; v: detail.v }
    Column {
        anchors.top: head.bottom
        anchors.topMargin: 14
        width: parent.width
        spacing: 8
        Text {
            objectName: "materialCount"
            text: detail.v.count || ""
            color: "#f6ead0"; font.pixelSize: 19
        }
        Text {
            text: detail.v.money || ""
            color: "#f6c453"; font.pixelSize: 19
        }
        Text {
            width: parent.width
            wrapMode: Text.Wrap
            textFormat: Text.StyledText
            text: GameText.html(detail.v.jianJie || "")
            color: "#a89cc0"; font.pixelSize: 16
        }
    }
    GameButton {
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        text: "出售"
        implicitWidth: 140
        enabled: false
    }
}
