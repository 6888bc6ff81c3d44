import QtQuick
import Tavrix.Views.Shop

// The periods of a plan as tiles, as many per row as fit at 142 each, 10 apart. The tiles stay
// as the choice changes (the repeater counts the periods, each tile reads its own), so the one
// chosen by the keyboard keeps the focus.
Flow {
    id: root

    property PlanPurchaseModel purchase
    readonly property int columns: purchase ? purchase.tileColumns(width, purchase.options.length)
                                            : 1
    readonly property real tileWidth: purchase ? purchase.tileWidth(width, columns) : width

    spacing: 10

    Repeater {
        model: root.purchase ? root.purchase.options.length : 0

        PeriodTile {
            required property int index
            readonly property PeriodTiles tiles: parent as PeriodTiles
            // Empty for a moment while the periods shrink, before the tile goes.
            readonly property var modelData: (tiles && tiles.purchase
                                              ? tiles.purchase.options[index] : undefined)
                                             ?? ({ label: "", priceText: "", perMonthText: "",
                                                   selected: false, key: "" })

            objectName: "periodTile"
            width: tiles ? tiles.tileWidth : 0
            label: modelData.label
            priceText: modelData.priceText
            perMonthText: modelData.perMonthText
            selected: modelData.selected
            onClicked: if (tiles && tiles.purchase) tiles.purchase.selectOption(modelData.key)
        }
    }
}
