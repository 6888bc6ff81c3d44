import QtQuick
import Tavrix.Widgets
import Tavrix.L10n
import Tavrix.Views.Proxies

// The tab layout of the proxies screen: the strip of group tabs over one grid of cards per
// group. A group's grid is built the first time its tab is shown and then kept, with its
// position, while the group stays among the tabs. Without a group to show: "No Proxies".
Item {
    id: root

    property ProxiesViewModel viewModel: null
    property bool mobile: Navigator.mobile

    // Scrolls the current group's grid to the group's choice.
    function scrollToGroupSelected() {
        const grid = pageStack.gridFor(viewModel ? viewModel.currentTab : "")
        if (grid)
            grid.scrollToSelected()
    }

    function openChooser() {
        Navigator.showSheet(chooser, { viewModel: root.viewModel })
    }

    NullStatus {
        objectName: "proxiesEmpty"
        anchors.fill: parent
        visible: !root.viewModel || root.viewModel.empty
        label: AppLocalizations.argumentMessage("nullTip", AppLocalizations.proxies)
    }

    ProxiesTabStrip {
        id: strip

        objectName: "proxiesTabStrip"
        visible: root.viewModel !== null && !root.viewModel.empty
        width: parent.width
        model: root.viewModel ? root.viewModel.tabs : null
        currentIndex: root.viewModel ? root.viewModel.currentIndex : -1
        mobile: root.mobile
        focus: true
        onTabClicked: index => root.viewModel.selectTab(index)
        onMoreClicked: root.openChooser()
        onCardsRequested: {
            const grid = pageStack.gridFor(root.viewModel ? root.viewModel.currentTab : "")
            if (grid)
                grid.focusCards()
        }
    }

    ProxyPageStack {
        id: pageStack

        objectName: "proxyPages"
        anchors.top: strip.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        visible: strip.visible
        viewModel: root.viewModel
    }

    Component {
        id: chooser

        GroupChooserSheet {}
    }
}
