import QtQuick
import Tavrix.Views.Proxies

// The pages of the shown groups, one over the other, the current tab's in view. A tab's grid
// is built when the tab is shown, over several frames so the window keeps drawing, and goes
// with its cards once another tab's grid is in view: only the grid in view and the one being
// built exist. The page stays while its group is among the tabs, and a grid built again starts
// at the position its group's grid had. Until the new grid is ready the grid shown before stays
// in view, inert, so a switch never shows an empty page: also when its group has just left the
// tabs (the pages keep the page in view until another is).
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

    // Shows the current tab's grid once it is ready; nothing once there are no tabs.
    function follow() {
        if (current === "" || gridFor(current) !== null)
            shown = current
    }

    onCurrentChanged: follow()
    onShownChanged: if (viewModel) viewModel.pages.shown = shown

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
            wanted: stack !== null && (stack.shown === name || stack.current === name)
            onReady: if (stack) stack.follow()
        }
    }
}
