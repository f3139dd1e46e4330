import QtQuick
import Kelvora

// The contribution panel: the points; opening it refreshes the rank's bonuses.
PanelFrame {
    id: panel
    objectName: "contributePanel"
    panelName: "Contribute"
    title: "贡献"
    panelHeight: 300
    // Read while shown, after each refresh of the game's panels: one
    // panel, not the whole of game.panels that every binding converts.
    property var v: ({})
    function reload() { v = game.panel("Contribute") || ({}) }
    Connections {
        target: game
        enabled: panel.visible
        function onPanelsChanged() { panel.reload() }
    }
    onVisibleChanged: {
        if (visible) {
            reload()
            game.press("Contribute.RefreshContributePanel", [])
        }
    }
    Text {
        objectName: "contributeValue"
        anchors.centerIn: parent
        text: panel.v.curGongXian || ""
        color: "#f6d98c"; font.pixelSize: 28; font.bold: true
    }
}
