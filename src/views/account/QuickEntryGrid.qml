import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrix.Widgets
import Tavrix.Views.Account

// The quick entries in three columns, each cell 2.8 times as wide as high.
Flow {
    id: root

    // Each entry: key, label, icon, accent.
    property var entries: []
    property ThemeColors colors: Theme.colors
    readonly property real cellWidth: PanelPageLayout.tileWidth(width, 3, spacing)

    signal entryClicked(string key)

    spacing: 6

    Repeater {
        // Everything a cell shows, so that the cells need nothing from outside.
        model: root.entries.map(entry => ({
            entry: entry,
            grid: root,
            cellWidth: root.cellWidth,
            colors: root.colors
        }))

        ItemDelegate {
            id: cell

            required property var modelData
            readonly property var entry: modelData.entry
            readonly property color accent: entry.accent

            objectName: "entry_" + entry.key
            width: modelData.cellWidth
            height: modelData.cellWidth / 2.8
            padding: 0
            focusPolicy: Qt.StrongFocus
            Accessible.name: entry.label
            onClicked: modelData.grid.entryClicked(entry.key)

            background: Rectangle {
                radius: 10
                color: PanelPageLayout.tint(cell.accent, cell.visualFocus ? 0.16 : 0.07)
                border.width: cell.visualFocus ? 1 : 0
                border.color: cell.accent

                Behavior on color { ColorAnimation { duration: 200 } }
            }
            contentItem: RowLayout {
                spacing: 6

                Icon {
                    Layout.leftMargin: 8
                    name: cell.entry.icon
                    size: 18
                    color: cell.accent
                }
                Text {
                    Layout.fillWidth: true
                    text: cell.entry.label
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: 12
                    font.weight: Font.Medium
                    color: cell.modelData.colors.onSurface
                }
                Icon {
                    Layout.rightMargin: 8
                    name: "chevron_right"
                    size: 14
                    color: cell.modelData.colors.onSurfaceVariant
                }
            }
        }
    }
}
