import QtQuick
import Kelvora

// A table or save fault at start: readable, instead of a crash.
Rectangle {
    color: "#140d16"
    Column {
        anchors.centerIn: parent
        width: 460
        spacing: 18
        Text {
            text: "游戏无法启动"
            color: "#ff8a7a"
            font.pixelSize: 34
            font.bold: true
            anchors.horizontalCenter: parent.horizontalCenter
        }
        Text {
            objectName: "errorText"
            width: parent.width
            wrapMode: Text.WrapAnywhere
            text: Game.start.errorText
            color: "#e8dcc8"
            font.pixelSize: 18
        }
        Text {
            width: parent.width
            wrapMode: Text.Wrap
            text: "存档与设计表未被修改。请检查安装后重新启动。"
            color: "#9a90b0"
            font.pixelSize: 16
        }
    }
}
