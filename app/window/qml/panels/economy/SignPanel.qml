import QtQuick
import Kelvora

// Daily sign-in: the thirty days of the cycle with their marks, the button
// and the box listing what the sign-ins paid.
PanelFrame {
    id: panel
    panelName: "Sign"
    title: "每日签到"
    panelHeight: 760
    viewName: "Sign"

    // The press's refresh reads the view: no read of its own before it.
    onVisibleChanged: {
        if (visible)
            Game.actions.press("Sign.initSign", [])
    }

    Grid {
        id: days
        objectName: "signDays"
        columns: 6
        spacing: 8
        Repeater {
            model: 30
            Rectangle {
                id: entry
                required property int index
                readonly property var mark: (panel.v.dayText || [])[entry.index] || ({})
                width: 67; height: 80
                radius: 8
                color: mark.green ? "#1f3a28" : mark.big ? "#4a3418" : "#2a2140"
                border.color: mark.big ? "#f6d98c" : "#4b3d66"
                border.width: mark.big ? 2.5 : 1
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: 6
                    text: "第" + (entry.index + 1) + "天"
                    color: "#d9d0e8"; font.pixelSize: 14
                }
                Text {
                    objectName: "signPreview" + entry.index
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: 24
                    visible: !entry.mark.green
                    horizontalAlignment: Text.AlignHCenter
                    text: entry.mark.preview || ""
                    color: entry.mark.big ? "#ffd36a" : "#b9aed0"
                    font.pixelSize: 10
                    lineHeight: 0.9
                }
                Text {
                    objectName: "signMark" + entry.index
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: 30
                    text: entry.mark.text || ""
                    color: entry.mark.green ? "#00ff00" : "#f6ead0"
                    font.pixelSize: 32; font.bold: true
                }
            }
        }
    }

    GameButton {
        objectName: "signButton"
        anchors.top: days.bottom
        anchors.topMargin: 24
        anchors.horizontalCenter: parent.horizontalCenter
        implicitWidth: 220
        implicitHeight: 54
        fontSize: 22
        // A sign-in done today looks done.
        readonly property bool done: panel.v.signedToday === true
        tone: done ? "#4a4452" : "#7a5a1e"
        opacity: done ? 0.6 : 1
        text: panel.v.signButtonText || "签到"
        onClicked: Game.actions.press("Sign.OnSignClick", [])
    }

    Rectangle {
        visible: panel.v.xiangXiVisible === true
        anchors.fill: parent
        anchors.margins: -20
        anchors.topMargin: -8
        radius: 16
        color: "#a0000000"
        MouseArea { anchors.fill: parent }
    }
    // What the sign-ins paid.
    Rectangle {
        objectName: "signDetail"
        visible: panel.v.xiangXiVisible === true
        anchors.centerIn: parent
        width: 340; height: 300
        radius: 16
        color: "#241c3a"
        border.color: "#f6d98c"; border.width: 2
        MouseArea { anchors.fill: parent }
        Text { objectName: "signDetailTitle"; anchors.horizontalCenter: parent.horizontalCenter; y: 18; text: "签到奖励"; color: "#f6d98c"; font.pixelSize: 24; font.bold: true }
        Flickable {
            x: 24; y: 62
            width: parent.width - 48
            height: parent.height - 132
            clip: true
            contentHeight: detailText.height
            // The newest payout is at the end of the text.
            contentY: Math.max(0, contentHeight - height)
            Text {
                id: detailText
                objectName: "signDetailText"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: panel.v.xiangXiText || ""
                color: "#ffffff"; font.pixelSize: 20
                wrapMode: Text.Wrap
            }
        }
        GameButton {
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 16
            implicitWidth: 140
            objectName: "signDetailClose"
            text: "确定"
            onClicked: Game.actions.press("Sign.CloseXiangXi", [])
        }
    }
}
