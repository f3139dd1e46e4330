import QtQuick
import Kelvora

// One daily dungeon: its name, the chosen difficulty with the two arrows,
// the reward runs left today, what it pays, and the start button.
PanelFrame {
    id: panel
    panelName: "MeiRiFuBen"
    title: v.fuBenNameText || "每日副本"
    panelHeight: 520
    z: 22
    viewName: "MeiRiFuBen"

    onVisibleChanged: if (visible) reload()

    Column {
        width: parent.width
        spacing: 22
        Text {
            objectName: "dungeonName"
            anchors.horizontalCenter: parent.horizontalCenter
            text: panel.v.fuBenNameText || ""
            color: "#f6d98c"; font.pixelSize: 28; font.bold: true
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 20
            GameButton { objectName: "dungeonDown"; text: "◀"; implicitWidth: 60; onClicked: Game.actions.press("MeiRiFuBen.DownNanDu", []) }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                Text { anchors.horizontalCenter: parent.horizontalCenter; text: "难度"; color: "#b9aed0"; font.pixelSize: 15 }
                Text {
                    objectName: "dungeonDifficulty"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: panel.v.nanDuText || ""
                    color: "#ffffff"; font.pixelSize: 34; font.bold: true
                }
            }
            GameButton { objectName: "dungeonUp"; text: "▶"; implicitWidth: 60; onClicked: Game.actions.press("MeiRiFuBen.UpNanDu", []) }
        }
        Text {
            objectName: "dungeonRuns"
            anchors.horizontalCenter: parent.horizontalCenter
            text: panel.v.cntText || ""
            color: panel.v.noReward === true ? "#ff6a5a" : "#8fe08a"; font.pixelSize: 20
        }
        Text {
            objectName: "dungeonReward"
            anchors.horizontalCenter: parent.horizontalCenter
            text: panel.v.jiangLiText || ""
            color: "#f6c453"; font.pixelSize: 20
        }
        // No reward run left: said before the fight.
        Text {
            objectName: "dungeonNoReward"
            visible: panel.v.noReward === true
            anchors.horizontalCenter: parent.horizontalCenter
            text: panel.v.noRewardText || ""
            color: "#ff6a5a"; font.pixelSize: 17; font.bold: true
        }
        GameButton {
            objectName: "dungeonStart"
            anchors.horizontalCenter: parent.horizontalCenter
            implicitWidth: 220
            implicitHeight: 54
            fontSize: 22
            tone: "#7a3020"
            text: "开始挑战"
            onClicked: Game.actions.press("MeiRiFuBen.StartFight", [])
        }
    }
}
