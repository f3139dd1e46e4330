import QtQuick
import Kelvora

// The shop: the copper tab with its four attribute buttons, three goods
// tabs as recycling lists, and the reward box of the last purchase.
PanelFrame {
    id: shop
    panelName: "ShangDian"
    title: "商城"
    panelHeight: 820
    viewName: "ShangDian"
    readonly property string lan: v.lan || "tongBi"
    readonly property var goodsLists: ({ yinBi: "ShangDian.1", jinBi: "ShangDian.2", shenBingDian: "ShangDian.3" })

    // The press's refresh reads the view: no read of its own before it.
    onVisibleChanged: {
        if (visible)
            Game.actions.press("ShangDian.RefreshPanel", [])
    }

    Row {
        id: tabs
        objectName: "shopTabs"
        spacing: 8
        Repeater {
            model: [{ lan: "tongBi", label: "铜币", action: "ShangDian.ShowTongBiLan" },
                    { lan: "yinBi", label: "银币", action: "ShangDian.ShowYinBiLan" },
                    { lan: "jinBi", label: "金币", action: "ShangDian.ShowJinBiLan" },
                    { lan: "shenBingDian", label: "神兵点", action: "ShangDian.ShowShenBingDianLan" }]
            GameButton {
                id: entry
                required property var modelData
                implicitWidth: 104
                fontSize: 17
                text: entry.modelData.label
                tone: shop.lan === entry.modelData.lan ? "#7a5a1e" : "#3a2f58"
                onClicked: Game.actions.press(entry.modelData.action, [])
            }
        }
    }

    // Copper: permanent base attributes.
    Column {
        objectName: "copperTab"
        visible: shop.lan === "tongBi"
        anchors.top: tabs.bottom
        anchors.topMargin: 18
        width: parent.width
        spacing: 14
        Row {
            width: parent.width
            Text {
                objectName: "copperText"
                width: parent.width - yueKa.width
                text: shop.v.TongBiText || ""
                color: "#e8a86a"; font.pixelSize: 22; font.bold: true
            }
            Text {
                id: yueKa
                objectName: "shopYueKa"
                text: shop.v.yueKaText || ""
                color: "#f6c453"; font.pixelSize: 17
            }
        }
        Repeater {
            // A fixed count: a fresh array from each refresh would rebuild the rows.
            model: 4
            Rectangle {
                id: entry2
                required property int index
                readonly property var good: (shop.v.tongBiShangPin || [])[entry2.index] || ({})
                width: parent.width
                height: 92
                radius: 10
                color: "#2a2140"
                border.color: "#4b3d66"
                Text {
                    objectName: "copperGood" + (entry2.index + 1)
                    anchors.left: parent.left
                    anchors.leftMargin: 20
                    anchors.right: buyCopper.left
                    anchors.rightMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    text: entry2.good.shangPinNameText || ""
                    color: "#f6ead0"; font.pixelSize: 20; font.bold: true
                    elide: Text.ElideRight
                }
                // The button shows what the purchase takes.
                GameButton {
                    id: buyCopper
                    objectName: "copperBuy" + (entry2.index + 1)
                    anchors.right: parent.right
                    anchors.rightMargin: 14
                    anchors.verticalCenter: parent.verticalCenter
                    implicitWidth: 136
                    tone: "#6a4020"
                    text: entry2.good.shangPinMoneyText || ""
                    onClicked: Game.actions.press("ShangDian.TongBiGouMai", [String(entry2.good.x || index + 1)])
                }
            }
        }
    }

    // The daily extras open from the shop.
    Row {
        id: extras
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 12
        Repeater {
            model: [{ label: "每日签到", panel: "Sign" }, { label: "观看视频", panel: "RewardedAdsButton" },
                    { label: "礼包兑换", panel: "LiBao" }]
            GameButton {
                id: entry3
                required property var modelData
                objectName: "shopOpen" + entry3.modelData.panel
                implicitWidth: 136
                fontSize: 17
                tone: "#4e3470"
                text: entry3.modelData.label
                onClicked: Game.actions.openPanel(entry3.modelData.panel)
            }
        }
    }

    ListView {
        id: goods
        objectName: "goodsList"
        visible: shop.lan !== "tongBi"
        anchors.top: tabs.bottom
        anchors.topMargin: 14
        anchors.bottom: extras.top
        anchors.bottomMargin: 10
        width: parent.width
        clip: true
        reuseItems: true  // scrolled-out cells are refilled, not remade
        spacing: 8
        model: shop.visible && shop.lan !== "tongBi" ? Game.panels.list(shop.goodsLists[shop.lan]) : null
        delegate: Rectangle {
            id: entry4
            required property var model
            objectName: "goodsCell"
            readonly property var c: entry4.model.cell || ({})
            width: goods.width
            height: 108
            radius: 10
            color: "#2a2140"
            border.color: "#4b3d66"
            Item {
                id: pic
                x: 10; y: 12
                width: 84; height: 84
                Image { anchors.fill: parent; anchors.margins: 8; source: entry4.c.shangPinTuPian ? "image://icons/" + entry4.c.shangPinTuPian : ""; sourceSize.width: 96; sourceSize.height: 96; asynchronous: true }
                Image { anchors.fill: parent; source: entry4.c.shangPinWaiKuang ? "image://icons/" + entry4.c.shangPinWaiKuang : ""; sourceSize.width: 96; sourceSize.height: 96; asynchronous: true }
            }
            Column {
                anchors.left: pic.right
                anchors.leftMargin: 12
                anchors.right: buy.left
                anchors.rightMargin: 8
                y: 10
                spacing: 3
                Text { objectName: "goodsName"; text: entry4.c.shangPinNameText || ""; color: "#f6d98c"; font.pixelSize: 19; font.bold: true; width: parent.width; elide: Text.ElideRight }
                Text {
                    text: entry4.c.shangPinJianJieText || ""
                    color: "#b9aed0"; font.pixelSize: 14
                    width: parent.width; wrapMode: Text.Wrap; maximumLineCount: 2; elide: Text.ElideRight
                }
                Text { objectName: "goodsPrice"; text: entry4.c.shangPinMoneyText || ""; color: "#f6c453"; font.pixelSize: 16 }
            }
            GameButton {
                id: buy
                objectName: "goodsBuy"
                anchors.right: parent.right
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                implicitWidth: 84
                tone: "#2f6b3a"
                text: "购买"
                onClicked: Game.actions.press("ShangDian.gouMaiShangPin", [String(entry4.c.shangPinId)])
            }
        }
    }

    Rectangle {
        visible: shop.v.huoDeKuangVisible === true
        anchors.fill: parent
        anchors.margins: -20
        anchors.topMargin: -8
        radius: 16
        color: "#a0000000"
        MouseArea { anchors.fill: parent }
    }
    // The reward box of the last purchase.
    Rectangle {
        objectName: "rewardBox"
        visible: shop.v.huoDeKuangVisible === true
        anchors.centerIn: parent
        width: 360; height: 260
        radius: 16
        color: "#241c3a"
        border.color: "#f6d98c"; border.width: 2
        scale: Game.panels.state("HuoDeKuang").scale
        MouseArea { anchors.fill: parent }
        Column {
            anchors.centerIn: parent
            spacing: 20
            Text { anchors.horizontalCenter: parent.horizontalCenter; text: "恭喜获得"; color: "#f6d98c"; font.pixelSize: 24; font.bold: true }
            Text {
                objectName: "rewardText"
                anchors.horizontalCenter: parent.horizontalCenter
                horizontalAlignment: Text.AlignHCenter
                text: shop.v.huoDeKuangText || ""
                color: "#ffffff"; font.pixelSize: 21
            }
            GameButton {
                anchors.horizontalCenter: parent.horizontalCenter
                implicitWidth: 140
                text: "确定"
                onClicked: { Game.actions.press("ShangDian.CloseHuoDeKuang", []); Game.actions.closePanel("HuoDeKuang") }
            }
        }
    }
}
