import QtQuick
import Kelvora

// The bag tab: the bag itself with its two pages, and the windows it opens
// (equipment detail, material detail, forge).
Item {
    id: root
    anchors.fill: parent
    z: 20

    BagPage { id: bagPage }
    EquipDetail { onActed: bagPage.reload() }
    MaterialDetail {}
    ForgePanel { onActed: bagPage.reload() }
}
