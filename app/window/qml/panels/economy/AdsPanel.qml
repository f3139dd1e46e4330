import QtQuick
import Kelvora

// The rewarded video: load and play buttons, today's remaining count, and
// while a video shows, the simulated player counting down its seconds.
PanelFrame {
    id: panel
    panelName: "RewardedAdsButton"
    title: "观看视频"
    panelHeight: 330
    viewName: "RewardedAdsButton"
    readonly property real secondsLeft: v.showingSecondsLeft !== undefined ? v.showingSecondsLeft : 0

    onVisibleChanged: {
        if (visible) reload()
        if (visible && v.hasAd !== true)
            Game.actions.press("RewardedAdsButton.LoadRewardVideoAd", [])
    }

    Column {
        width: parent.width
        spacing: 20
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "观看完整视频可获得奖励"
            color: "#d9d0e8"; font.pixelSize: 19
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 8
            Text { text: "今日剩余次数"; color: "#b9aed0"; font.pixelSize: 19 }
            Text {
                objectName: "adsLeft"
                text: panel.v.guangGaoCnt !== undefined ? String(panel.v.guangGaoCnt) : ""
                color: "#f6c453"; font.pixelSize: 19; font.bold: true
            }
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 20
            GameButton {
                objectName: "adsLoad"
                implicitWidth: 160
                text: "加载视频"
                onClicked: Game.actions.press("RewardedAdsButton.LoadRewardVideoAd", [])
            }
            GameButton {
                objectName: "adsPlay"
                implicitWidth: 160
                tone: "#2f6b3a"
                enabled: panel.v.canPlay === true
                text: "播放视频"
                onClicked: Game.actions.press("RewardedAdsButton.PlayRewardVideoAd", [])
            }
        }
    }

    Text {
        objectName: "adsBlocked"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 12
        visible: text !== ""
        text: panel.v.playBlockedText !== undefined ? panel.v.playBlockedText : ""
        color: "#ff9a7a"; font.pixelSize: 18
    }

    // The simulated video.
    Rectangle {
        objectName: "adsVideo"
        visible: panel.secondsLeft > 0
        parent: panel
        anchors.fill: parent
        z: 5
        color: "#000000"
        MouseArea { anchors.fill: parent }
        Rectangle {
            anchors.centerIn: parent
            width: 460; height: 260
            radius: 10
            gradient: Gradient {
                GradientStop { position: 0; color: "#3a2f58" }
                GradientStop { position: 1; color: "#1a2238" }
            }
            Text { anchors.centerIn: parent; text: "▶  视频广告"; color: "#f6ead0"; font.pixelSize: 30; font.bold: true }
        }
        Rectangle {
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 24
            width: 64; height: 64; radius: 32
            color: "#80000000"
            border.color: "#ffffff"
            Text {
                objectName: "adsCountdown"
                anchors.centerIn: parent
                text: String(Math.ceil(panel.secondsLeft))
                color: "#ffffff"; font.pixelSize: 28; font.bold: true
            }
        }
    }
}
