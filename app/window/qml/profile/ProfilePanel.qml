import QtQuick
import Kelvora

// The personal-information panel: name, level line, rename.
PanelFrame {
    id: profilePanel
    panelName: "GeRenXinXi"
    title: "个人信息"
    panelHeight: 400
    readonly property var p: Game.panels.main.GeRenXinXi !== undefined ? Game.panels.main.GeRenXinXi : ({})
    Column {
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 16
        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 116; height: 116
            Rectangle { anchors.fill: parent; anchors.margins: 6; radius: 14; color: "#2a3558" }
            Image {
                // Drawn off the UI thread: a picture seen for the first time must not
                // hold up the frame that shows it.
                asynchronous: true
                anchors.fill: parent
                anchors.margins: 18
                source: Game.fight.heroArt !== "" ? Game.fight.heroArt : "image://icons/hero"
                sourceSize.width: 128; sourceSize.height: 128
            }
            Image {
                asynchronous: true
                anchors.fill: parent
                source: Game.fight.heroFrame !== "" ? "image://icons/" + Game.fight.heroFrame : ""
                sourceSize.width: 128; sourceSize.height: 128
            }
        }
        Text {
            objectName: "profileName"
            anchors.horizontalCenter: parent.horizontalCenter
            text: profilePanel.p.nameText !== undefined ? profilePanel.p.nameText : ""
            color: "#f6d98c"; font.pixelSize: 26; font.bold: true
        }
        Text {
            objectName: "profileLevel"
            anchors.horizontalCenter: parent.horizontalCenter
            text: profilePanel.p.LvText !== undefined ? profilePanel.p.LvText : ""
            color: "#e8dcc8"; font.pixelSize: 19
        }
        Text {
            objectName: "profileYueKa"
            anchors.horizontalCenter: parent.horizontalCenter
            text: Game.panels.main.YueKa !== undefined ? Game.panels.main.YueKa.yueKaText : ""
            color: "#f6c453"; font.pixelSize: 17
        }
        GameButton {
            objectName: "renameButton"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "修改昵称"
            onClicked: Game.actions.openPanel("NickName")
        }
    }
}
