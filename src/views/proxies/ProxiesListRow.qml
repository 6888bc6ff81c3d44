import QtQuick
import Tavrix.Views.Proxies

// One row of a group's cards in the list layout: equal cells 8 apart, the ones past the last
// card empty.
Row {
    id: root

    // The row's cells as the list model gives them.
    property var cells: []
    // The row shows in the list's view (as the list tells it): only then are its cards read.
    property bool shown: true

    spacing: 8

    Repeater {
        model: root.cells

        delegate: Item {
            id: cell

            required property var modelData

            width: parent ? (parent.width - 8 * (modelData.columns - 1)) / modelData.columns : 0
            height: parent ? parent.height : 0

            ProxyCard {
                anchors.fill: parent
                visible: !cell.modelData.empty
                shown: cell.parent !== null && (cell.parent as ProxiesListRow).shown
                name: cell.modelData.name || ""
                nameEmoji: !!cell.modelData.nameEmoji
                type: cell.modelData.type || ""
                desc: cell.modelData.desc || ""
                delayKind: cell.modelData.delayKind || ProxyDelayKind.Untested
                delayText: cell.modelData.delayText || ""
                delayColor: cell.modelData.delayColor || "transparent"
                selected: !!cell.modelData.selected
                fixed: !!cell.modelData.fixed
                cardType: cell.modelData.cardType
                delayAnimation: cell.modelData.delayAnimation
                onClicked: cell.modelData.rows.select(cell.modelData.index)
                onTestClicked: cell.modelData.rows.testDelay(cell.modelData.index)
            }
        }
    }
}
