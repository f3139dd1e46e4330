import QtQuick
import Kelvora

// The function menu. Rebirth, artifacts and campaign go through the game's
// gates; the others open their panels, which refresh themselves.
PanelFrame {
    id: menu
    objectName: "functionMenu"
    panelName: "GongNeng"
    title: "功能"
    panelHeight: 600
    // The gated cards' locks and what opens them.
    viewName: "GongNengSuo"

    // What each button does: a gate action, or the panel to open.
    readonly property var entries: [
        { label: "转生", note: "以等级换取永久属性", icon: "hero", press: "OpenLimit.zhuanShengOpen" },
        { label: "轮回", note: "改变装备品质分布", icon: "icon/50204", open: "LunHui" },
        { label: "神器", note: "升级神器获得增幅", icon: "icon/5008", press: "OpenLimit.shenQiOpen" },
        { label: "征战", note: "挑战每日副本首领", icon: "icon/1060023", press: "OpenLimit.zhengZhanOpen" },
        { label: "图鉴", note: "击败怪物积累熟练度", icon: "icon/5007", open: "TuJian" },
        { label: "成就", note: "达成目标领取奖励", icon: "icon/5001", open: "ChengJiu" },
        { label: "贡献", note: "贡献等级带来加成", icon: "icon/1200001", open: "Contribute" }
    ]

    Grid {
        anchors.horizontalCenter: parent.horizontalCenter
        columns: 2
        spacing: 14
        Repeater {
            model: menu.entries
            Rectangle {
                id: entry
                required property var modelData
                objectName: "menu_" + (entry.modelData.press || modelData.open)
                readonly property var gate: entry.modelData.press ? (menu.v[entry.modelData.press] || ({})) : ({})
                readonly property bool locked: gate.locked === true
                width: 213; height: 98
                radius: 12
                color: area.pressed ? "#3a2f58" : "#241c3a"
                border.color: entry.locked ? "#5a4f6e" : "#d8b25a"; border.width: 1.5
                Image {
                    // Drawn off the UI thread: a picture seen for the first time must not
                    // hold up the frame that shows it.
                    asynchronous: true
                    x: 12; anchors.verticalCenter: parent.verticalCenter
                    width: 60; height: 60
                    source: "image://icons/" + entry.modelData.icon
                    sourceSize.width: 96; sourceSize.height: 96
                    opacity: entry.locked ? 0.35 : 1
                }
                Column {
                    x: 84; anchors.verticalCenter: parent.verticalCenter
                    spacing: 4
                    Text {
                        text: entry.modelData.label
                        color: entry.locked ? "#8f84a8" : "#f6d98c"; font.pixelSize: 22; font.bold: true
                    }
                    Text {
                        objectName: "menuNote"
                        width: 120; wrapMode: Text.Wrap
                        text: entry.locked ? (entry.gate.condition || "") : entry.modelData.note
                        color: entry.locked ? "#ff8a70" : "#a89cc0"; font.pixelSize: 13
                    }
                }
                // The lock, on the card itself.
                Rectangle {
                    objectName: "menuLock"
                    visible: entry.locked
                    anchors.right: parent.right; anchors.top: parent.top
                    anchors.margins: 6
                    width: 52; height: 22; radius: 6
                    color: "#4a2030"; border.color: "#c05050"
                    Text { anchors.centerIn: parent; text: "未开启"; color: "#ffb0a0"; font.pixelSize: 12; font.bold: true }
                }
                MouseArea {
                    id: area
                    anchors.fill: parent
                    onClicked: {
                        if (entry.modelData.press)
                            Game.actions.press(modelData.press, [])
                        else
                            Game.actions.openPanel(modelData.open)
                    }
                }
            }
        }
    }
}
