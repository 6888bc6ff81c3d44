import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrix.Widgets
import Tavrix.Gallery

// The staggered grid: cards by their spans, an item as high as its content, the two-column
// preview box, and the editable grid.
Flickable {
    id: page

    property int firstSpan: 2
    property string order: ""
    property int added: 0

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

    Component {
        id: newTile

        GridItem {
            property alias text: tile.text

            crossAxisCellCount: 1
            mainAxisCellCount: 1
            deletable: true

            Tile { id: tile }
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
        GallerySection {
            title: "Edit mode: drag to reorder, × deletes"

            SuperGrid {
                id: editGrid

                width: Math.min(column.width, 400)
                crossAxisCount: 4
                mainAxisSpacing: 16
                crossAxisSpacing: 16
                onUpdated: page.order = editGrid.currentItems.map(item => item.objectName).join(" ")
                items: [
                    GridItem {
                        objectName: "1"
                        crossAxisCellCount: 2
                        mainAxisCellCount: 1
                        deletable: true
                        Tile { text: "1" }
                    },
                    GridItem {
                        objectName: "2"
                        mainAxisCellCount: 2
                        deletable: true
                        Tile { text: "2" }
                    },
                    GridItem {
                        objectName: "3"
                        crossAxisCellCount: 2
                        mainAxisCellCount: 1
                        deletable: true
                        Tile { text: "3" }
                    },
                    GridItem {
                        objectName: "4"
                        mainAxisCellCount: 1
                        Tile { text: "4 (stays)" }
                    }
                ]
            }
            ColumnLayout {
                Button {
                    text: "Add"
                    onClicked: {
                        page.added++
                        const name = "n" + page.added
                        editGrid.handleAdd(newTile.createObject(page, { objectName: name, text: name }))
                    }
                }
                Text {
                    text: "Order: " + page.order
                    font: Theme.textTheme.bodyMedium
                    color: Theme.colors.onSurface
                }
            }
        }
    }
}
