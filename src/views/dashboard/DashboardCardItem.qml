import QtQuick
import Tavrix.Widgets
import Tavrix.Views.Dashboard

// One card of the dashboard grid: a grid item of the kind's column span holding the kind's
// card. The kind never changes for an item.
GridItem {
    id: root

    required property int kind

    objectName: "card_" + kind
    crossAxisCellCount: DashboardContext.cardColumns(kind)
    deletable: DashboardContext.cardDeletable(kind)
    label: DashboardContext.cardLabel(kind)

    Loader {
        Component.onCompleted: {
            const file = DashboardContext.cardFile(root.kind)
            setSource(file, file === "PendingCard.qml" ? { kind: root.kind } : {})
        }
    }
}
