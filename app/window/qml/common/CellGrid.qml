import QtQuick
import Kelvora

// A long list's cells in rows of `perRow`, recycled as they scroll: the
// cells scrolled out are handed to the ones scrolling in (see CellTable). A
// delegate takes the list's roles, `present`, `row` and `column`;
// `indexOf(row, column)` is the cell's place in the list.
TableView {
    id: grid
    property alias source: cells.source
    property alias perRow: cells.columns
    property real cellHeight: 84
    readonly property real cellWidth: Math.floor(width / perRow)
    readonly property int count: cells.count
    clip: true
    // Brought into view at once: an eased move would still be running when
    // the press that follows lands, and a moving view takes the press.
    animate: false
    // A screenful of cells even for a short list: they are made with the
    // panel, hidden, and a growing list fills them.
    model: CellTable {
        id: cells
        columns: 5
        minRows: Math.ceil(grid.height / grid.cellHeight)
    }
    columnWidthProvider: function () { return grid.cellWidth }
    rowHeightProvider: function () { return grid.cellHeight }
    onCellWidthChanged: forceLayout()

    // A list that shrank under a view scrolled past its new end (a sell-all
    // with the grid scrolled down) brings the view back over its cells.
    onCountChanged: {
        const last = Math.max(0, Math.max(cells.minRows, Math.ceil(count / perRow)) * cellHeight - height)
        if (contentY > last) {
            contentY = last
            forceLayout()
        }
    }

    function indexOf(row, column) { return row * perRow + column }
    // A list position's cell, brought into view (what the window checks press).
    function positionViewAtIndex(index) { positionViewAtRow(Math.floor(index / perRow), TableView.AlignTop) }
    function itemAtIndex(index) { return itemAtCell(Qt.point(index % perRow, Math.floor(index / perRow))) }
}
