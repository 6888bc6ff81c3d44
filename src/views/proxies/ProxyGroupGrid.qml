import QtQuick
import QtQuick.Controls
import Tavrix.Enums
import Tavrix.Widgets
import Tavrix.Views.Proxies

// The cards of one group in a grid of the view model's column count, every cell as high as a
// card of the chosen size: a list of rows of cards, and only the rows in view exist; a row
// that scrolls out is reused, cards and all, for the next row that scrolls in. Padding 16
// around the cards, 96 below the last row (room for the floating button). The grid's position
// is remembered per group and profile while the screen is open. The keyboard moves over the
// cards with the arrow keys (`currentCard`), as over a grid view's cells.
Item {
    id: root

    property ProxiesViewModel viewModel: null
    property string groupName
    readonly property ProxyGroupModel cards: viewModel !== null && groupName !== "" ? viewModel.groupModel(groupName) : null
    readonly property real cardHeight: viewModel ? viewModel.cardHeight : 0
    readonly property int columns: viewModel ? viewModel.columns : 2
    readonly property real cellWidth: Math.floor(grid.width / columns)
    readonly property real cellHeight: cardHeight + 8
    // The card the keyboard is on, and whether the keyboard is on the cards.
    property int currentCard: 0
    readonly property bool cardsFocused: grid.activeFocus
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
        if (cards && root.currentCard >= 0)
            cards.select(root.currentCard)
    }

    // The list's current row is the row of the card the keyboard is on while the keyboard is
    // on the cards, and none otherwise (a current row is kept out of reuse).
    function _followCurrent() {
        grid.currentIndex = grid.activeFocus ? rows.rowOf(currentCard) : -1
        if (grid.currentIndex >= 0)
            grid.positionViewAtIndex(grid.currentIndex, ListView.Contain)
    }

    function _focusInView() {
        const row = rows.rowOf(root.currentCard)
        const rowTop = row * grid.cellHeight
        if (row >= 0 && rowTop + grid.cellHeight > grid.contentY && rowTop < grid.contentY + grid.height)
            return
        const at = grid.indexAt(grid.contentX + grid.cellWidth / 2, grid.contentY + grid.cellHeight / 2)
        if (at >= 0)
            root.currentCard = at * root.columns
    }

    onCurrentCardChanged: _followCurrent()

    function _restore() {
        if (_restored || !viewModel || grid.count === 0)
            return
        _restored = true
        grid.contentY = Math.max(viewModel.savedScroll(groupName), -grid.topMargin)
    }

    // An arrow key: the keyboard moves to the card it leads to, if any (else the key goes on).
    function _step(event) {
        const next = rows.stepped(root.currentCard, event.key)
        event.accepted = next !== root.currentCard
        if (event.accepted)
            root.currentCard = next
    }

    ProxyCardRowsModel {
        id: rows

        cards: root.cards
        columns: root.columns
    }

    ListView {
        id: grid

        readonly property real cellWidth: root.cellWidth
        readonly property real cellHeight: root.cellHeight

        objectName: "proxyGrid"
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 8
        topMargin: 16
        bottomMargin: 96
        clip: true
        focus: true
        activeFocusOnTab: true
        currentIndex: -1
        keyNavigationEnabled: false
        reuseItems: true
        // Rows only for the rows in view: rows made ahead beyond them cost memory and work in
        // every frame of a scroll.
        cacheBuffer: 0
        boundsBehavior: Flickable.StopAtBounds
        model: rows
        ScrollBar.vertical: CommonScrollBar {}
        onCountChanged: root._restore()
        onContentYChanged: if (root._restored && root.viewModel) root.viewModel.saveScroll(root.groupName, contentY)
        Component.onCompleted: root._restore()

        Keys.onLeftPressed: event => root._step(event)
        Keys.onRightPressed: event => root._step(event)
        Keys.onUpPressed: event => root._step(event)
        Keys.onDownPressed: event => root._step(event)
        // Enter or Space picks the card the keyboard is on, as a tap would.
        Keys.onReturnPressed: root.pickCurrent()
        Keys.onEnterPressed: root.pickCurrent()
        Keys.onSpacePressed: root.pickCurrent()
        // The keyboard starts from a card in view, and the card it is on stays in view.
        onActiveFocusChanged: {
            if (activeFocus)
                root._focusInView()
            root._followCurrent()
        }

        delegate: ProxyGridRow {
            readonly property ProxyGroupGrid owner: ListView.view ? ListView.view.parent as ProxyGroupGrid : null

            width: ListView.view ? ListView.view.width : 0
            height: owner ? owner.cellHeight : 0
            cards: owner ? owner.cards : null
            cellWidth: owner ? owner.cellWidth : 0
            currentCard: owner && owner.cardsFocused ? owner.currentCard : -1
            cardType: owner && owner.viewModel ? owner.viewModel.cardType : ProxyCardType.Shrink
            delayAnimation: owner && owner.viewModel ? owner.viewModel.delayAnimation : DelayAnimationType.None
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
