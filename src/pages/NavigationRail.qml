import QtQuick
import Tavrix.Widgets
import Tavrix.L10n
import Tavrix.Pages

// The side navigation of a wide window: one entry per page of the layout, the current one
// marked; with labels shown it widens to hold the page names.
Rectangle {
    id: root

    property ThemeColors colors: Theme.colors
    // Entries as { label: page label name, icon: icon name }.
    property var items: HomeModel.barItems

    implicitWidth: HomeModel.showLabel ? 200 : 80
    color: colors.surfaceContainer

    Column {
        y: 12
        width: parent.width
        spacing: 4

        Repeater {
            model: root.items.map((item, index) => ({
                icon: item.icon,
                text: AppLocalizations.messageForKey(item.label),
                name: item.label,
                current: index === HomeModel.currentIndex,
                wide: HomeModel.showLabel,
                colors: root.colors
            }))

            RailEntry {}
        }
    }
}
