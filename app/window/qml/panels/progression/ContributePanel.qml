import QtQuick
import Kelvora

// The contribution panel: the points and what the rank gives; opening it
// refreshes the rank's bonuses.
PanelFrame {
    id: panel
    objectName: "contributePanel"
    panelName: "Contribute"
    title: "贡献"
    panelHeight: 420
    viewName: "Contribute"
    onVisibleChanged: {
        // The press's refresh reads the view: no read of its own before it.
        if (visible) {
            Game.actions.press("Contribute.RefreshContributePanel", [])
        }
    }
    Column {
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 10
        Text {
            objectName: "contributeValue"
            anchors.horizontalCenter: parent.horizontalCenter
            text: panel.v.curGongXian || ""
            color: "#f6d98c"; font.pixelSize: 28; font.bold: true
        }
        Repeater {
            model: panel.v.lines || []
            Text {
                id: entry
                required property int index
                required property var modelData
                anchors.horizontalCenter: parent.horizontalCenter
                text: entry.modelData
                color: entry.index === 0 ? "#f6ead0" : "#9ad98c"
                font.pixelSize: entry.index === 0 || index >= 5 ? 18 : 20
            }
        }
    }
}
