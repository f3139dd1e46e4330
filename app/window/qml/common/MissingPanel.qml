import QtQuick
import Kelvora

// A tab whose panel is not in this build yet: says so instead of failing.
PanelFrame {
    id: missing
    panelHeight: 320
    Text {
        anchors.centerIn: parent
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        color: "#b9aed0"
        font.pixelSize: 20
        text: Game.panels.has(missing.panelName) ? "" : "「" + missing.title + "」界面即将开放"
    }
}
