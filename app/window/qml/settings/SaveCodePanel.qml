import QtQuick
import Kelvora

// Save codes: export the game as text to copy, or paste one to import after
// seeing what it holds. The game checks the code and writes every text.
PanelFrame {
    id: panel
    panelName: "CunDangMa"
    title: "存档码"
    panelHeight: 620
    viewName: "CunDangMa"
    z: 25

    onVisibleChanged: {
        if (visible) reload()
    }

    Column {
        width: parent.width
        spacing: 14
        Rectangle {
            width: parent.width
            height: 190
            radius: 10
            color: "#120e1e"
            border.color: codeText.activeFocus ? "#f6d98c" : "#5b4c73"
            Flickable {
                id: flick
                anchors.fill: parent
                anchors.margins: 10
                contentHeight: codeText.paintedHeight
                clip: true
                TextEdit {
                    id: codeText
                    objectName: "saveCodeText"
                    width: flick.width
                    wrapMode: TextEdit.WrapAnywhere
                    color: "#ffffff"
                    font.pixelSize: 14
                    selectByMouse: true
                    text: panel.v.code || ""
                }
            }
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 12
            GameButton {
                objectName: "saveCodeExport"
                implicitWidth: 130
                tone: "#2f3f5a"
                text: "导出存档"
                onClicked: Game.actions.press("CunDangMa.DaoChu", [])
            }
            GameButton {
                objectName: "saveCodeCopy"
                implicitWidth: 100
                tone: "#2f3f5a"
                text: "复制"
                onClicked: { codeText.selectAll(); codeText.copy() }
            }
            GameButton {
                objectName: "saveCodeImport"
                implicitWidth: 130
                tone: "#7a5a1e"
                text: "导入存档"
                onClicked: Game.actions.press("CunDangMa.DaoRu", [codeText.text])
            }
        }
        Text {
            objectName: "saveCodeSummary"
            visible: panel.v.confirming === true
            anchors.horizontalCenter: parent.horizontalCenter
            text: panel.v.summary || ""
            color: "#f6ead0"; font.pixelSize: 19
            lineHeight: 1.2
        }
        Text {
            objectName: "saveCodeTip"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: panel.v.tipText || ""
            color: "#d9d0e8"; font.pixelSize: 17
        }
        Row {
            visible: panel.v.confirming === true
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 16
            GameButton {
                objectName: "saveCodeConfirm"
                implicitWidth: 130
                tone: "#7a1e1e"
                text: "确定导入"
                onClicked: Game.actions.press("CunDangMa.QueRen", [])
            }
            GameButton {
                objectName: "saveCodeCancel"
                implicitWidth: 130
                tone: "#2f3f5a"
                text: "取消"
                onClicked: Game.actions.press("CunDangMa.QuXiao", [])
            }
        }
    }
}
