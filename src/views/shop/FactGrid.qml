import QtQuick
import QtQuick.Layouts
import Tavrix.Widgets

// The order's facts two by two, 20 apart: a small label above a bold value, read as one text
// (the label, then the value).
GridLayout {
    id: root

    property var facts: []

    columns: 2
    columnSpacing: 20
    rowSpacing: 14

    Repeater {
        model: root.facts

        Column {
            id: cell

            required property var modelData
            readonly property ThemeColors colors: Theme.colors

            Layout.fillWidth: true
            Layout.preferredWidth: 1
            spacing: 4
            objectName: "orderFact"
            Accessible.role: Accessible.StaticText
            Accessible.name: modelData.label + " " + modelData.value

            Text {
                width: parent.width
                text: cell.modelData.label
                font: Theme.textTheme.bodySmall
                color: cell.colors.onSurfaceVariant
            }
            Text {
                width: parent.width
                text: cell.modelData.value
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: Style.toBold(Theme.textTheme.bodyMedium)
                color: cell.colors.onSurface
            }
        }
    }
}
