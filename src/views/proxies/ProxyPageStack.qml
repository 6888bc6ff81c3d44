import QtQuick
import Tavrix.Views.Proxies

// The grids of the shown groups, one over the other, the current tab's in view. A tab's grid
// is built the first time the tab is shown, over several frames so the window keeps drawing,
// and is then kept with its position while its group stays among the tabs. Until the new
// grid is ready the grid shown before stays in view, inert, so a switch never shows an empty
// page.
Item {
    id: root

    property ProxiesViewModel viewModel: null
    // The tab whose grid should be in view.
    readonly property string current: viewModel ? viewModel.currentTab : ""
    // The tab whose grid is in view.
    property string shown: ""

    // The grid of the group `name`, when it has been built.
    function gridFor(name) {
        const at = viewModel ? viewModel.pages.indexOf(name) : -1
        const page = at >= 0 ? pages.itemAt(at) as ProxyGroupPage : null
        return page ? page.grid : null
    }

    // Shows the current tab's grid once it is ready.
    function follow() {
        if (gridFor(current) !== null)
            shown = current
    }

    onCurrentChanged: follow()

    Repeater {
        id: pages

        model: root.viewModel ? root.viewModel.pages : null

        ProxyGroupPage {
            id: page

            required property string name
            readonly property ProxyPageStack stack: page.parent as ProxyPageStack

            objectName: "page_" + name
            width: stack ? stack.width : 0
            height: stack ? stack.height : 0
            groupName: name
            viewModel: stack ? stack.viewModel : null
            visible: stack !== null && stack.shown === name
            enabled: stack !== null && stack.current === name
            onReady: if (stack) stack.follow()
        }
    }
}
