import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrix.Widgets
import Tavrix.Gallery

// The staggered grid: cards by their spans, an item as high as its content, and the
// two-column preview box.
Flickable {
    id: page

    property int firstSpan: 2

    contentHeight: column.implicitHeight + 32
    clip: true
    ScrollBar.vertical: CommonScrollBar {}

    component Tile: Rectangle {
        property alias text: label.text

        radius: 12
        color: Theme.colors.secondaryContainer

        Text {
            id: label

            anchors.centerIn: parent
            font: Theme.textTheme.labelLarge
            color: Theme.colors.onSecondaryContainer
        }
    }

    ColumnLayout {
        id: column

        x: 16
        y: 16
        width: parent.width - 32
        spacing: 24

        GallerySection {
            title: "Four columns, spacing 16"

            Grid {
                width: Math.min(column.width, 400)
                crossAxisCount: 4
                mainAxisSpacing: 16
                crossAxisSpacing: 16

                GridItem {
                    crossAxisCellCount: page.firstSpan
                    mainAxisCellCount: 1
                    Tile { text: "A " + page.firstSpan + " × 1" }
                }
                GridItem {
                    mainAxisCellCount: 2
                    Tile { text: "B 1 × 2" }
                }
                GridItem {
                    crossAxisCellCount: 2
                    mainAxisCellCount: 1
                    Tile { text: "C 2 × 1" }
                }
                GridItem {
                    mainAxisCellCount: 1
                    Tile { text: "D" }
                }
                GridItem {
                    crossAxisCellCount: 2
                    Tile {
                        implicitHeight: 48
                        text: "as high as its content"
                    }
                }
            }
            Button {
                text: "Span of A"
                onClicked: page.firstSpan = page.firstSpan % 4 + 1
            }
        }
        GallerySection {
            title: "Two columns in a 72 × 72 box"

            Grid {
                width: 72
                crossAxisCount: 2

                GridItem {
                    mainAxisCellCount: 2
                    Rectangle { color: Theme.colors.primary }
                }
                GridItem {
                    mainAxisCellCount: 1
                    Rectangle { color: Theme.colors.secondary }
                }
                GridItem {
                    mainAxisCellCount: 1
                    Rectangle { color: Theme.colors.tertiary }
                }
            }
        }
    }
}
