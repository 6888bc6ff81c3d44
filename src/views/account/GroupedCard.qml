import QtQuick
import Tavrix.Widgets
import Tavrix.Views.Account

// A flat outlined card with rounded corners holding a column of rows.
Rectangle {
    id: root

    default property alias rows: column.data
    property ThemeColors colors: Theme.colors

    implicitHeight: column.implicitHeight
    radius: 12
    clip: true
    color: "transparent"
    border.width: 1
    border.color: PanelPageLayout.tint(colors.outlineVariant, 0.7)

    Column {
        id: column

        width: root.width
    }
}
