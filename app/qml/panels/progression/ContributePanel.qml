import QtQuick
import Kelvora

// The contribution panel: the points; opening it refreshes the rank's bonuses.
PanelFrame {
    id: panel
    objectName: "contributePanel"
    panelName: "Contribute"
    title: "贡献"
    panelHeight: 300
    viewName: "Contribute"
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
