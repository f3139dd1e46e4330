import QtQuick
import Kelvora

// The campaign: the daily dungeons to choose from.
PanelFrame {
    id: panel
    panelName: "zhengZhanJieMian"
    title: "征战"
    panelHeight: 480

    Column {
        width: parent.width
        spacing: 18
        Repeater {
            // The scene's two dungeon entries.
            model: [{ id: "6001", name: "银币副本", note: "挑战首领，赢取银币", tone: "#34506e" },
                    { id: "6002", name: "神器副本", note: "挑战首领，赢取神陨碎片", tone: "#4e3470" }]
            Rectangle {
                id: entry
                required property int index
                required property var modelData
                objectName: "campaignEntry" + entry.modelData.id
                width: parent.width
                height: 150
                radius: 14
                color: entry.modelData.tone
                border.color: "#d8b25a"
                Image {
                    // Drawn off the UI thread: a picture seen for the first time must not
                    // hold up the frame that shows it.
                    asynchronous: true
                    x: 16
                    anchors.verticalCenter: parent.verticalCenter
                    width: 104; height: 104
                    source: "image://icons/icon/" + (entry.index === 0 ? "1200001" : "1200011")
                    sourceSize.width: 128; sourceSize.height: 128
                }
                Column {
                    x: 140
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8
                    Text { text: entry.modelData.name; color: "#f6d98c"; font.pixelSize: 26; font.bold: true }
                    Text { text: entry.modelData.note; color: "#d9d0e8"; font.pixelSize: 16 }
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: {
                        Game.actions.press("MeiRiFuBen.RefreshPanel", [entry.modelData.id])
                        Game.actions.openPanel("MeiRiFuBen")
                    }
                }
            }
        }
    }
}
