import QtQuick
import Kelvora

// A bar's fill from its left end: a full-height pill cut at the width it
// fills, so a nearly empty bar shows the start of its rounded end, not a thin
// sliver of a pill squeezed narrower than it is high. `from` leaves out its
// start (a trail behind another fill). The pill is two round ends and a
// plain middle over their centres: Qt's software renderer draws a rounded
// rectangle's corners apart from its middle, and under the stage's
// fractional scale a seam showed between them.
Item {
    id: fill
    property real length: 0
    property real from: 0
    property color color
    readonly property real pill: Math.max(length, height)
    x: from
    width: Math.max(0, length - from)
    clip: true
    Item {
        x: -fill.from
        width: fill.pill
        height: fill.height
        Rectangle {
            width: parent.height; height: parent.height
            radius: height / 2
            color: fill.color
        }
        Rectangle {
            x: parent.width - width
            width: parent.height; height: parent.height
            radius: height / 2
            color: fill.color
        }
        Rectangle {
            x: parent.height / 2 - 1
            width: parent.width - parent.height + 2
            height: parent.height
            color: fill.color
        }
    }
}
