import QtQuick
import Tavrix.Widgets
import Tavrix.Views.Dashboard

// The place of a card kind whose card is shown elsewhere in the application: its header at
// the card's size.
CommonCard {
    id: root

    property int kind: -1

    implicitHeight: DashboardContext.widgetHeight(1, Theme.sizeScale)
    info: Info {
        label: DashboardContext.cardLabel(root.kind)
        icon: DashboardContext.cardIcon(root.kind)
    }
}
