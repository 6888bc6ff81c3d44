import QtQuick
import Tavrix.Widgets
import Tavrix.Pages

// The side navigation of a wide window: one entry per page of the layout, the current one
// marked; with labels shown it widens to hold the page names. It takes the keyboard focus when
// first shown: the arrow keys move to the previous or next page (nothing at either end), and
// Enter and Select on the rail itself do nothing (an entry reached with Tab takes them as every
// button does).
Item {
    id: root

    property ThemeColors colors: Theme.colors
    // Entries as { label: page label name, icon: icon name }.
    property var items: HomeModel.barItems

    function step(delta) {
        const target = WindowChrome.railStep(HomeModel.currentIndex, root.items.length, delta)
        if (target >= 0)
            HomeModel.toPageAt(target)
    }

    implicitWidth: HomeModel.showLabel ? 200 : 80
    implicitHeight: entries.implicitHeight
    focus: true
    // Shown again (a page over the window closed, the window widened), it takes the focus only
    // where the focus has nowhere to be: a page that closes gives it back to what opened it.
    onVisibleChanged: {
        const focused = Window.activeFocusItem
        if (visible && (!focused || focused === Window.contentItem || !focused.visible))
            forceActiveFocus()
    }
    Component.onCompleted: {
        if (visible)
            forceActiveFocus()
    }
    Keys.onUpPressed: step(-1)
    Keys.onDownPressed: step(1)
    Keys.onReturnPressed: event => event.accepted = true
    Keys.onEnterPressed: event => event.accepted = true
    Keys.onSelectPressed: event => event.accepted = true

    Column {
        id: entries

        width: parent.width
        spacing: 4

        Repeater {
            // Built again only when the pages change: the current page, the language and the
            // colours are bound by each entry, so a page change leaves the entries (and the
            // keyboard focus on one) in place.
            model: root.items.map(item => ({
                label: item.label,
                icon: item.icon,
                rail: root
            }))

            RailEntry {}
        }
    }
}
