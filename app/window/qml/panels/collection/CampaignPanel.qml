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
                objectName: "campaignEntry" + modelData.id
                width: parent.width
                height: 150
                radius: 14
                color: modelData.tone
                border.color: "#d8b25a"
                Image {
                    // Drawn off the UI thread: a picture seen for the first time must not
                    // hold up the frame that shows it.
                    asynchronous: true
                    x: 16
                    anchors.verticalCenter: parent.verticalCenter
                    width: 104; height: 104
                    source: "image://icons/icon/" + (index === 0 ? "1200001" : "1200011")
                    sourceSize: Qt.size(128, 128)
                }
                Column {
                    x: 140
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8
                    Text { text: modelData.name; color: "#f6d98c"; font.pixelSize: 26; font.bold: true }
                    Text { text: modelData.note; color: "#d9d0e8"; font.pixelSize: 16 }
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: {
                        Game.press("MeiRiFuBen.RefreshPanel", [modelData.id])
                        Game.openPanel("MeiRiFuBen")
                    }
                }
            }
        }
    }
}
