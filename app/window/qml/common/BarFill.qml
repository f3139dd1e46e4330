import QtQuick
import Kelvora

// A bar's fill from its left end: a full-height pill cut at the width it
// fills, so a nearly empty bar shows the start of its rounded end, not a thin
// sliver of a pill squeezed narrower than it is high. `from` leaves out its
// start (a trail behind another fill).
Item {
    id: fill
    property real length: 0
    property real from: 0
    property color color
    x: from
    width: Math.max(0, length - from)
    clip: true
    Rectangle {
        x: -fill.from
        width: Math.max(fill.length, height)
        height: fill.height
        radius: height / 2
        color: fill.color
    }
}
