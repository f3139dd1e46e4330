import QtQuick
import Kelvora

// The start scene: title, login status, loading bar and percentage.
Rectangle {
    gradient: Gradient {
        GradientStop { position: 0; color: "#1b1535" }
        GradientStop { position: 0.6; color: "#2b1d3f" }
        GradientStop { position: 1; color: "#0b0a14" }
    }
    // The hero's emblem in a slow golden glow.
    Item {
        anchors.horizontalCenter: parent.horizontalCenter
        y: 90
        width: 170; height: 170
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: "#2a2048"
            border.color: "#d8b25a"
            SequentialAnimation on border.width {
                loops: Animation.Infinite
                NumberAnimation { from: 3; to: 7; duration: 1200; easing.type: Easing.InOutSine }
                NumberAnimation { from: 7; to: 3; duration: 1200; easing.type: Easing.InOutSine }
            }
        }
        Image {
            anchors.centerIn: parent
            width: 110; height: 110
            source: "image://icons/hero"
            sourceSize.width: 220; sourceSize.height: 220
        }
    }
    Column {
        anchors.horizontalCenter: parent.horizontalCenter
        y: 290
        spacing: 14
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "试炼之塔"
            color: "#f6d98c"
            font.pixelSize: 64
            font.bold: true
            style: Text.Outline
            styleColor: "#5a3b12"
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "KELVORA"
            color: "#b9aed0"
            font.pixelSize: 20
            font.letterSpacing: 8
        }
    }
    Text {
        objectName: "loginText"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 700
        text: Game.start.loginText === "" ? "正在连接…" : Game.start.loginText
        color: Game.start.loginText === "" ? "#9a90b0" : "#8fe08a"
        font.pixelSize: 22
    }
    ProgressBar {
        id: load
        visible: Game.start.loginText !== ""
        width: 400
        height: 18
        anchors.horizontalCenter: parent.horizontalCenter
        y: 760
        value: Game.start.loadProgress
    }
    Text {
        objectName: "loadText"
        visible: load.visible
        anchors.horizontalCenter: parent.horizontalCenter
        y: 788
        text: Game.start.loadText
        color: "#f6ead0"
        font.pixelSize: 20
    }
}
