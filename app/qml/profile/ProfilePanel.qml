import QtQuick
import Kelvora

// The personal-information panel: name, level line, rename.
PanelFrame {
    panelName: "GeRenXinXi"
    title: "个人信息"
    panelHeight: 400
    readonly property var p: game.panels.GeRenXinXi !== undefined ? game.panels.GeRenXinXi : ({})
    Column {
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 16
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 110; height: 110; radius: 55
            color: "#40598f"
            border.color: "#d8b25a"; border.width: 4
            Text { anchors.centerIn: parent; text: "勇"; color: "#fff4dc"; font.pixelSize: 54; font.bold: true }
        }
        Text {
            objectName: "profileName"
            anchors.horizontalCenter: parent.horizontalCenter
            text: p.nameText !== undefined ? p.nameText : ""
            color: "#f6d98c"; font.pixelSize: 26; font.bold: true
        }
        Text {
            objectName: "profileLevel"
            anchors.horizontalCenter: parent.horizontalCenter
            text: p.LvText !== undefined ? p.LvText : ""
            color: "#e8dcc8"; font.pixelSize: 19
        }
        GameButton {
            objectName: "renameButton"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "修改昵称"
            onClicked: game.openPanel("NickName")
        }
    }
}
