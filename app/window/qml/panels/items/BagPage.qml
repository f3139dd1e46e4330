import QtQuick
import Kelvora

// The bag: five worn slots, the worn bonus summary, the equipment and
// material pages as recycling grids, the fill count and the sell-all buttons.
PanelFrame {
    id: bag
    objectName: "bagPanel"
    panelName: "BeiBao"
    title: "背包"
    panelHeight: 860
    // The bag's view changes only with its refreshes, which come from the
    // presses here: read it after each.
    property var v: ({})
    readonly property bool materials: v.page === "CaiLiao"
    readonly property var lan: v.zhuangBeiLan !== undefined ? v.zhuangBeiLan : []
    readonly property var jia: v.jiaCheng !== undefined ? v.jiaCheng : ({})
    // Authored pictures of the five empty slots.
    readonly property var emptyIcons: ["icon/1000001", "icon/2000001", "icon/3000001",
                                       "icon/4000001", "icon/5000001"]
    // Thresholds of the sell-all buttons.
    readonly property var sellBelow: [20, 40, 60]

    readonly property string shownList: materials ? "BeiBao.CaiLiao" : "BeiBao.ZhuangBei"
    // Only the page shown: the hidden grid would lay its cells out again for
    // nothing. A page switch is a press, whose reload refreshes that page.
    function reload() {
        v = BagView.read(Game)
        BagView.refresh(Game, shownList)
    }
    function act(action, args) {
        Game.actions.press(action, args)
        reload()
    }
    // A sale confirmed on the confirmation card changes the bag from there.
    Connections {
        target: Game.panels.view("QueRen")
        function onDataChanged() {
            if (bag.visible)
                bag.reload()
        }
    }

    // On the first opening the list is read a frame after the panel, and the
    // grid shows its cells a frame after that: a full bag otherwise laid out
    // the panel, filled a screenful of cells and made their scene nodes in
    // one frame.
    readonly property bool pagesShown: pagesLater.ready
    LaterOnFirstShow {
        id: listsLater
        panel: bag
        onArrived: BagView.refresh(Game, bag.shownList)
    }
    LaterOnFirstShow {
        id: pagesLater
        panel: bag
        frames: 2
    }
    onVisibleChanged: {
        if (!visible)
            return
        Game.actions.press("BeiBao.Show", [])
        if (listsLater.ready)
            reload()
        else
            v = BagView.read(Game)
    }
    Row {
        id: wornRow
        objectName: "wornSlots"
        spacing: 10
        Repeater {
            model: 5
            EquipCell {
                id: worn
                required property int index
                readonly property var slotView: bag.lan.length > worn.index ? bag.lan[worn.index] : ({})
                objectName: "wornSlot" + index
                empty: worn.slotView.empty !== false
                icon: worn.slotView.icon || ""
                frame: worn.slotView.frame || ""
                qiangHua: worn.slotView.qiangHua || ""
                qiangHuaShown: worn.slotView.qiangHuaShown === true
                dengJie: worn.slotView.dengJie || ""
                pingFenUp: worn.slotView.pingFenUp === true
                emptyIcon: bag.emptyIcons[worn.index]
                width: 80; height: 80
                onClicked: if (!empty) Game.actions.press("Equi.ChaKanZhuangBeiXiangQing", ["slot", String(index)])
            }
        }
    }

    Rectangle {
        id: summary
        anchors.top: wornRow.bottom
        anchors.topMargin: 8
        width: parent.width
        height: 78
        radius: 8
        color: "#15102a"
        border.color: "#3d3252"
        Grid {
            anchors.centerIn: parent
            columns: 3
            columnSpacing: 14
            rowSpacing: 2
            Repeater {
                model: ["maxHP", "attack", "pDef", "Def", "criticalRate", "criticalDamage",
                        "hitRate", "dodgeRate", "STR", "AGI", "CON", "INT"]
                Text {
                    id: entry
                    required property var modelData
                    objectName: "jiaCheng_" + entry.modelData
                    width: 132
                    elide: Text.ElideRight
                    text: bag.jia[entry.modelData] !== undefined ? bag.jia[entry.modelData] : ""
                    color: "#d9d0e8"; font.pixelSize: 14
                }
            }
        }
    }

    Row {
        id: pageRow
        anchors.top: summary.bottom
        anchors.topMargin: 8
        spacing: 8
        GameButton {
            objectName: "equipPage"
            text: "装备"; implicitWidth: 96
            tone: bag.materials ? "#2a2340" : "#4a3a70"
            onClicked: bag.act("BeiBao.RefreshZhuangBeiBeiBao", [])
        }
        GameButton {
            objectName: "materialPage"
            text: "材料"; implicitWidth: 96
            tone: bag.materials ? "#4a3a70" : "#2a2340"
            onClicked: bag.act("BeiBao.RefreshCaiLiaoBeiBao", [])
        }
    }
    Text {
        objectName: "bagSize"
        anchors.right: parent.right
        anchors.verticalCenter: pageRow.verticalCenter
        text: bag.v.bagSize !== undefined ? bag.v.bagSize : ""
        color: "#f6d98c"; font.pixelSize: 18; font.bold: true
    }

    Rectangle {
        id: gridPlate
        anchors.top: pageRow.bottom
        anchors.topMargin: 8
        anchors.bottom: sellRow.top
        anchors.bottomMargin: 8
        width: parent.width
        radius: 8
        color: "#120e20"
        border.color: "#3d3252"
        CellGrid {
            id: equipGrid
            objectName: "equipGrid"
            visible: !bag.materials && bag.pagesShown
            anchors.fill: parent
            anchors.margins: 6
            // Bound for good: a refresh announces only the rows that changed, so a
            // hidden grid costs nothing and the bag opens on its cells.
            source: BagView.list(Game, "BeiBao.ZhuangBei")
            delegate: EquipCell {
                required property int row
                required property int column
                required property bool present
                required empty
                required icon
                required frame
                required qiangHua
                required qiangHuaShown
                required dengJie
                required pingFenUp
                visible: present
                onClicked: Game.actions.press("Equi.ChaKanZhuangBeiXiangQing",
                                      ["bag", String(equipGrid.indexOf(row, column))])
            }
        }
        CellGrid {
            id: materialGrid
            objectName: "materialGrid"
            visible: bag.materials && bag.pagesShown
            anchors.fill: parent
            anchors.margins: 6
            source: BagView.list(Game, "BeiBao.CaiLiao")
            delegate: MaterialCell {
                required property int row
                required property int column
                required property bool present
                required icon
                required frame
                required count
                visible: present
                onClicked: Game.actions.press("CaiLiao.ChaKanCaiLiaoXiangQing",
                                      [String(materialGrid.indexOf(row, column))])
            }
        }
        Text {
            anchors.centerIn: parent
            visible: bag.pagesShown && (bag.materials ? materialGrid.count : equipGrid.count) === 0
            text: "空空如也"
            color: "#6b6074"; font.pixelSize: 18
        }
    }

    Row {
        id: sellRow
        objectName: "sellRow"
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 10
        visible: !bag.materials
        Repeater {
            model: bag.sellBelow
            GameButton {
                id: entry2
                required property var modelData
                objectName: "sellBelow" + entry2.modelData
                text: "出售评分<" + entry2.modelData
                fontSize: 15
                implicitWidth: 136
                tone: "#5a2a3a"
                // Asked first: the card says what goes and what it pays.
                onClicked: Game.actions.press("QueRen.ask", ["Equi.YiJianChuShou", String(entry2.modelData)])
            }
        }
    }
}
