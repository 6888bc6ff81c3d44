import QtQuick
import QtQuick.Controls
import Tavrix.Widgets
import Tavrix.L10n
import Tavrix.Views.Proxies

// The list layout of the proxies screen: every shown group a header that folds its proxies,
// which stand below it in rows of cards; the header of the group at the top stays pinned and
// is pushed up by the next one. Which groups are expanded is kept per profile.
Item {
    id: root

    property ProxiesViewModel viewModel: null
    readonly property ProxiesListModel model: items

    // Scrolls to the choice of a group (its header when it is folded) over 300 ms.
    function scrollToGroupSelected(groupName) {
        const maxExtent = list.contentHeight + list.topMargin + list.bottomMargin - list.height
        const target = items.scrollTarget(groupName, Math.max(0, maxExtent))
        if (target < 0)
            return
        scroll.to = target - list.topMargin
        scroll.restart()
    }

    ProxiesListModel {
        id: items

        viewModel: root.viewModel
        titleMediumHeight: Theme.measure.titleMediumHeight
        bodyMediumHeight: Theme.measure.bodyMediumHeight
    }

    Connections {
        target: items

        function onScrollRequested(groupName) {
            root.scrollToGroupSelected(groupName)
        }
    }

    NullStatus {
        objectName: "emptyText"
        anchors.centerIn: parent
        visible: items.empty
        label: AppLocalizations.nullTip(AppLocalizations.proxies)
    }

    ListView {
        id: list

        objectName: "proxiesList"
        anchors.fill: parent
        visible: !items.empty
        topMargin: 16
        bottomMargin: 16
        leftMargin: 16
        rightMargin: 16
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: items
        ScrollBar.vertical: CommonScrollBar {
            policy: ScrollBar.AlwaysOn
        }
        onContentYChanged: items.updatePinned(contentY + topMargin)
        // Read from the top, as drawn, also after its rows were used again lower down.
        ReadingOrder.drawn: true

        delegate: Item {
            id: entry

            required property int index
            required property int kind
            required property real extent
            required property var groupName
            required property var groupType
            required property var selectedName
            required property var expanded
            required property var icon
            required property var testing
            required property var cardData
            readonly property ListView view: ListView.view as ListView
            readonly property ProxiesListModel listModel: view ? view.model as ProxiesListModel : null
            // The header of the pinned group lies under the pinned copy (or above the list):
            // only the copy is drawn and read.
            readonly property bool pinnedHere: kind === ProxyListItemKind.Header && listModel !== null
                                               && listModel.revision >= 0 && listModel.pinnedIndex >= 0
                                               && listModel.isPinned(groupName)

            width: view ? view.width - view.leftMargin - view.rightMargin : 0
            height: extent
            InView.delegateIndex: index

            ProxiesListHeader {
                anchors.fill: parent
                visible: entry.kind === ProxyListItemKind.Header && !entry.pinnedHere
                groupName: entry.kind === ProxyListItemKind.Header ? entry.groupName : ""
                groupType: entry.kind === ProxyListItemKind.Header ? entry.groupType : ""
                selectedName: entry.kind === ProxyListItemKind.Header ? entry.selectedName : ""
                expanded: entry.kind === ProxyListItemKind.Header && entry.expanded
                icon: entry.kind === ProxyListItemKind.Header ? entry.icon : ""
                testing: entry.kind === ProxyListItemKind.Header && entry.testing
                iconStyle: entry.listModel ? entry.listModel.iconStyle : ProxiesIconStyle.None
                onToggled: if (entry.listModel) entry.listModel.toggle(entry.groupName)
                onTestRequested: if (entry.listModel) entry.listModel.delayTest(entry.groupName)
                onScrollRequested: if (entry.listModel) entry.listModel.requestScroll(entry.groupName)
            }
            ProxiesListRow {
                anchors.fill: parent
                visible: entry.kind === ProxyListItemKind.Row
                shown: entry.InView.shown
                cells: entry.kind === ProxyListItemKind.Row ? entry.cardData : []
            }
        }
    }

    // The header of the group at the top, pushed up as the next header arrives.
    Rectangle {
        id: pinned

        objectName: "pinnedHeader"
        width: root.width
        height: items.headerHeight + 16 + 8
        y: -items.pinnedPush
        visible: !items.empty && items.pinnedIndex >= 0
        color: Theme.colors.surface

        readonly property var header: items.revision >= 0 && items.pinnedIndex >= 0
                                      ? items.header(items.pinnedIndex) : ({})

        ProxiesListHeader {
            x: 16
            y: 16
            width: pinned.width - 32
            height: items.headerHeight
            groupName: pinned.header.groupName || ""
            groupType: pinned.header.groupType || ""
            selectedName: pinned.header.selectedName || ""
            expanded: !!pinned.header.expanded
            icon: pinned.header.icon || ""
            testing: !!pinned.header.testing
            iconStyle: items.iconStyle
            onToggled: items.toggle(groupName)
            onTestRequested: items.delayTest(groupName)
            onScrollRequested: root.scrollToGroupSelected(groupName)
        }
    }

    NumberAnimation {
        id: scroll

        target: list
        property: "contentY"
        duration: 300
        easing.type: Easing.InCubic
    }
}
