import QtQuick
import QtQuick.Controls
import Tavrix.Widgets
import Tavrix.Views.Proxies

// The cards of one group in a grid of the view model's column count, every cell as high as a
// card of the chosen size; only the cards in view exist. Padding 16 around the cards, 96 below
// the last row (room for the floating button). The grid's position is remembered per group
// and profile while the screen is open.
Item {
    id: root

    property ProxiesViewModel viewModel: null
    property string groupName
    readonly property var cards: viewModel && groupName !== "" ? viewModel.groupModel(groupName) : null
    readonly property real cardHeight: viewModel ? viewModel.cardHeight : 0
    readonly property int columns: viewModel ? viewModel.columns : 2
    property bool _restored: false

    // Scrolls the grid so that the row of the group's choice shows near the top.
    function scrollToSelected() {
        const maxExtent = grid.contentHeight + grid.topMargin + grid.bottomMargin - grid.height
        if (!viewModel || maxExtent <= 0)
            return
        const offset = viewModel.selectedOffset(groupName, cardHeight)
        scroll.to = Math.min(offset + 16, maxExtent) - grid.topMargin
        scroll.restart()
    }

    function _restore() {
        if (_restored || !viewModel || grid.count === 0)
            return
        _restored = true
        grid.contentY = Math.max(viewModel.savedScroll(groupName), -grid.topMargin)
    }

    GridView {
        id: grid

        objectName: "proxyGrid"
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 8
        topMargin: 16
        bottomMargin: 96
        clip: true
        focus: true
        keyNavigationEnabled: true
        reuseItems: true
        boundsBehavior: Flickable.StopAtBounds
        cellWidth: Math.floor(width / root.columns)
        cellHeight: root.cardHeight + 8
        model: root.cards
        ScrollBar.vertical: CommonScrollBar {}
        onCountChanged: root._restore()
        onContentYChanged: if (root._restored && root.viewModel) root.viewModel.saveScroll(root.groupName, contentY)
        Component.onCompleted: root._restore()

        delegate: Item {
            id: cell

            required property int index
            required property string name
            required property string type
            required property string desc
            required property int delayKind
            required property string delayText
            required property color delayColor
            required property bool selected
            required property bool fixed
            required property ProxyGroupModel rows
            readonly property ProxiesViewModel screen: rows ? rows.viewModel : null

            readonly property GridView grid: GridView.view as GridView

            width: grid ? grid.cellWidth : 0
            height: grid ? grid.cellHeight : 0

            ProxyCard {
                width: cell.width - 8
                height: cell.height - 8
                name: cell.name
                type: cell.type
                desc: cell.desc
                delayKind: cell.delayKind
                delayText: cell.delayText
                delayColor: cell.delayColor
                selected: cell.selected
                fixed: cell.fixed
                cardType: cell.screen ? cell.screen.cardType : 1
                delayAnimation: cell.screen ? cell.screen.delayAnimation : 0
                onClicked: cell.rows.select(cell.index)
                onTestClicked: cell.rows.testDelay(cell.index)
            }
        }
    }

    NumberAnimation {
        id: scroll

        target: grid
        property: "contentY"
        duration: 300
        easing.type: Easing.InCubic
    }
}
