import QtQuick
import Kelvora

// The function tab: the menu and the feature panels it opens. The gated
// buttons ask the game, which opens the panel or answers with a tip.
Item {
    anchors.fill: parent
    z: 20
    FunctionMenu {}
    RebirthPanel {}
    SamsaraPanel {}
    ContributePanel {}
}
