import QtQuick
import QtQuick.Layouts
import Tavrix.Widgets
import Tavrix.Gallery

// The colour wheel bound to a colour, and the colour-scheme previews: the default seed and a
// few colours, one selected, and a button drawn in the scheme of the picked colour.
Flickable {
    id: page

    property color picked: "#2196f3"
    property int selected: 1
    readonly property var seeds: ["#2196f3", "#e91e63", "#4caf50", "#ff9800"]

    contentHeight: column.implicitHeight + 32
    clip: true

    ColumnLayout {
        id: column

        x: 16
        y: 16
        width: parent.width - 32
        spacing: 24

        GallerySection {
            title: "Colour wheel"

            PaletteWheel {
                width: 250
                height: 250
                color: page.picked
                onColorEdited: value => page.picked = value
            }
            PrimaryColorBox {
                id: pickedBox

                width: 160
                height: 48
                primaryColor: page.picked

                Rectangle {
                    radius: 24
                    color: pickedBox.colors.primary

                    Text {
                        anchors.centerIn: parent
                        text: page.picked.toString().toUpperCase()
                        font: Theme.textTheme.labelLarge
                        color: pickedBox.colors.onPrimary
                    }
                }
            }
        }
        GallerySection {
            title: "Colour-scheme previews"

            ColorSchemeBox {
                width: 88
                isSelected: page.selected === 0
                onPressed: page.selected = 0
            }
            Repeater {
                model: page.seeds.map((seed, index) => ({ seed: seed, number: index + 1, page: page }))

                ColorSchemeBox {
                    required property var modelData

                    width: 88
                    primaryColor: modelData.seed
                    isSelected: modelData.page.selected === modelData.number
                    onPressed: modelData.page.selected = modelData.number
                }
            }
        }
    }
}
