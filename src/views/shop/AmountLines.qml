import QtQuick
import Tavrix.Views.Shop

// The amount lines of an order above what is left to pay.
Column {
    id: root

    property var lines: []

    spacing: 10

    Repeater {
        model: root.lines

        BillRow {
            required property var modelData

            objectName: "amountLine"
            width: parent ? parent.width : 0
            label: modelData.label
            value: modelData.value
        }
    }
}
