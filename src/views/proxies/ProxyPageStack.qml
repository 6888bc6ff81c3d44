import QtQuick
import Tavrix.Widgets
import Tavrix.Views.Proxies

// The grids of the shown groups, one over the other, the current tab's in view. A grid is
// built the first time its tab is shown and kept while its group stays among the tabs.
Item {
    id: root

    property ProxiesViewModel viewModel: null

    // The grid of the tab at `index`, when it has been built.
    function gridAt(index) {
        const page = pages.itemAt(index) as KeepScope
        return page ? page.item as ProxyGroupGrid : null
    }

    Repeater {
        id: pages

        model: root.viewModel ? root.viewModel.tabs : null

        KeepScope {
            id: page

            required property int index
            required property string name
            readonly property ProxyPageStack stack: page.parent as ProxyPageStack
            readonly property ProxiesViewModel screen: stack ? stack.viewModel : null

            objectName: "page_" + name
            width: parent ? parent.width : 0
            height: parent ? parent.height : 0
            inView: screen !== null && screen.currentIndex === index
            visible: inView
            keep: true
            content: ProxyGroupGrid {}

            Binding {
                target: page.item
                property: "viewModel"
                value: page.screen
                when: page.item !== null
            }
            Binding {
                target: page.item
                property: "groupName"
                value: page.name
                when: page.item !== null
            }
        }
    }
}
