import QtQuick
import Kelvora

// What the stored offline fights brought, as the game wrote it.
PanelFrame {
    id: summary
    panelName: "LiXianShouYi"
    title: "离线收益"
    panelHeight: 440
    readonly property var v: game.panels.LiXianShouYi !== undefined ? game.panels.LiXianShouYi : ({})
    visible: v.visible === true || (state_ !== undefined && state_.shown)
    Text {
        objectName: "offlineText"
        anchors.fill: parent
        anchors.bottomMargin: 60
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        text: summary.v.liXianShouYiText !== undefined && summary.v.liXianShouYiText !== ""
              ? summary.v.liXianShouYiText
              : (game.hasPanel("LiXianShouYi") ? "暂无离线收益" : "离线收益尚未开放")
        color: "#f6ead0"; font.pixelSize: 20
    }
    GameButton {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        text: "领取"
        onClicked: {
            game.press("CalculateOfflineEarnings.CloseSummary", [])
            game.closePanel("LiXianShouYi")
        }
    }
}
