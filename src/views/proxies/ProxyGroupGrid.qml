import QtQuick
import QtQuick.Controls
import Tavrix.Enums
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

    // The keyboard moves to the cards.
    function focusCards() {
        grid.forceActiveFocus(Qt.TabFocusReason)
    }

    // Enter or Space on the focused card: the same rules as a tap on it.
    function pickCurrent() {
        if (cards && grid.currentIndex >= 0)
            cards.select(grid.currentIndex)
    }

    function _focusInView() {
        const perRow = Math.max(1, Math.floor(grid.width / grid.cellWidth))
        const rowTop = Math.floor(Math.max(grid.currentIndex, 0) / perRow) * grid.cellHeight
        if (grid.currentIndex >= 0 && rowTop + grid.cellHeight > grid.contentY
                && rowTop < grid.contentY + grid.height)
            return
        const at = grid.indexAt(grid.contentX + grid.cellWidth / 2, grid.contentY + grid.cellHeight / 2)
        if (at >= 0)
            grid.currentIndex = at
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
        activeFocusOnTab: true
        keyNavigationEnabled: true
        reuseItems: true
        // Cards only for the rows in view: cards made ahead beyond them cost memory and work
        // in every frame of a scroll. A GridView of Qt 6.4 does not reuse the cards that left
        // (reuseItems or not): a row coming into view makes its cards anew.
        cacheBuffer: 0
        boundsBehavior: Flickable.StopAtBounds
        cellWidth: Math.floor(width / root.columns)
        cellHeight: root.cardHeight + 8
        model: root.cards
        ScrollBar.vertical: CommonScrollBar {}
        onCountChanged: root._restore()
        onContentYChanged: if (root._restored && root.viewModel) root.viewModel.saveScroll(root.groupName, contentY)
        Component.onCompleted: root._restore()

        // Enter or Space picks the card the keyboard is on, as a tap would.
        Keys.onReturnPressed: root.pickCurrent()
        Keys.onEnterPressed: root.pickCurrent()
        Keys.onSpacePressed: root.pickCurrent()
        // The keyboard starts from a card in view, and the card it is on stays in view.
        onActiveFocusChanged: if (activeFocus) root._focusInView()
        onCurrentIndexChanged: if (activeFocus && currentIndex >= 0) positionViewAtIndex(currentIndex, GridView.Contain)

        delegate: ProxyCard {
            id: card

            required property int index
            required property ProxyGroupModel rows
            required name
            required nameEmoji
            required type
            required desc
            required delayKind
            required delayText
            required delayColor
            required selected
            required fixed
            readonly property GridView view: GridView.view as GridView

            width: view ? view.cellWidth - 8 : 0
            height: view ? view.cellHeight - 8 : 0
            focused: GridView.isCurrentItem && view !== null && view.activeFocus
            cardType: rows && rows.viewModel ? rows.viewModel.cardType : ProxyCardType.Shrink
            delayAnimation: rows && rows.viewModel ? rows.viewModel.delayAnimation : DelayAnimationType.None
            onClicked: card.rows.select(card.index)
            onTestClicked: card.rows.testDelay(card.index)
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
