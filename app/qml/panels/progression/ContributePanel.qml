import QtQuick
import Kelvora

// The contribution panel: the points; opening it refreshes the rank's bonuses.
PanelFrame {
    id: panel
    objectName: "contributePanel"
    panelName: "Contribute"
    title: "贡献"
    panelHeight: 300
    // The game's view of this panel, read while it is shown: its bindings
    // re-evaluate only when the view changed, not on every refresh.
    readonly property var view_: game.view("Contribute")
    readonly property var v: view_.data
    Binding { target: panel.view_; property: "active"; value: panel.visible }
    function reload() { view_.reload() }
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
