import QtQuick
import Kelvora

// Gift codes: type a code, redeem it at the service, read the result.
PanelFrame {
    id: panel
    panelName: "LiBao"
    title: "礼包兑换"
    panelHeight: 380
    viewName: "LiBao"

    // The press's refresh reads the view: no read of its own before it.
    onVisibleChanged: {
        if (visible) {
            Game.actions.press("LiBao.RefreshPanel", [])
            input.text = ""
        }
    }

    Column {
        width: parent.width
        spacing: 22
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "请输入礼包兑换码"
            color: "#d9d0e8"; font.pixelSize: 19
        }
        Rectangle {
            width: parent.width
            height: 56
            radius: 10
            color: "#120e1e"
            border.color: input.activeFocus ? "#f6d98c" : "#5b4c73"
            TextInput {
                id: input
                objectName: "giftCodeInput"
                anchors.fill: parent
                anchors.margins: 14
                verticalAlignment: TextInput.AlignVCenter
                color: "#ffffff"
                font.pixelSize: 22
                maximumLength: 64
                clip: true
            }
        }
        GameButton {
            objectName: "giftCodeRedeem"
            anchors.horizontalCenter: parent.horizontalCenter
            implicitWidth: 200
            tone: "#7a5a1e"
            enabled: panel.v.busy !== true
            text: panel.v.busy === true ? "兑换中…" : "兑换"
            onClicked: Game.actions.press("LiBao.DuiHuan", [input.text])
        }
        Text {
            objectName: "giftCodeResult"
            anchors.horizontalCenter: parent.horizontalCenter
            text: panel.v.tipText || ""
            color: "#f6ead0"; font.pixelSize: 21
        }
    }
}
