import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrix.Widgets
import Tavrix.Gallery

// Every colour role of the current scheme, with its hex value.
Flickable {
    contentHeight: grid.implicitHeight + 32
    clip: true
    ScrollBar.vertical: CommonScrollBar {}

    GridLayout {
        id: grid

        x: 16
        y: 16
        width: parent.width - 32
        columns: Math.max(1, Math.floor(width / 200))
        columnSpacing: 8
        rowSpacing: 8

        Repeater {
            model: Theme.colors.roleNames

            Rectangle {
                id: tile

                required property string modelData
                readonly property color swatch: Theme.colors[modelData]

                Layout.fillWidth: true
                implicitHeight: 56
                radius: 8
                color: swatch
                border.width: 1
                border.color: Theme.colors.outlineVariant

                Column {
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.leftMargin: 10

                    Text {
                        text: tile.modelData
                        font: Theme.textTheme.labelLarge
                        color: tile.swatch.hslLightness > 0.5 ? "black" : "white"
                    }
                    Text {
                        text: Style.hex(tile.swatch)
                        font: Theme.textTheme.bodySmall
                        color: tile.swatch.hslLightness > 0.5 ? "black" : "white"
                    }
                }
            }
        }
    }
}
