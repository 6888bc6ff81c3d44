import QtQuick
import Tavrix.Widgets
import Tavrix.Views.Account

// A flat card of the account page: a thin outline, a faint fill, its rows in a column.
Rectangle {
    id: root

    default property alias rows: column.data
    property ThemeColors colors: Theme.colors

    implicitHeight: column.implicitHeight
    radius: 14
    clip: true
    color: PanelPageLayout.tint(colors.surfaceContainerHighest, 0.3)
    border.width: 1
    border.color: PanelPageLayout.tint(colors.outlineVariant, 0.45)

    Column {
        id: column

        width: root.width
    }
}
