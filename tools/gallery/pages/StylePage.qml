import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrix.Widgets
import Tavrix.Gallery

// Type scale, measured heights, the named opacities, darken/blend helpers and the snack bar.
Flickable {
    id: page

    contentHeight: column.implicitHeight + 32
    clip: true
    ScrollBar.vertical: CommonScrollBar {}

    ColumnLayout {
        id: column

        x: 16
        y: 16
        width: parent.width - 32
        spacing: 24

        GallerySection {
            title: "Type scale (text scale " + Theme.textScaleFactor.toFixed(1) + ")"

            Column {
                spacing: 4

                Repeater {
                    model: ["titleLarge", "titleMedium", "titleSmall", "bodyLarge", "bodyMedium",
                            "bodySmall", "labelLarge", "labelMedium", "labelSmall"]

                    Text {
                        required property string modelData

                        text: modelData + " — The quick brown fox"
                        font: Theme.textTheme[modelData]
                        color: Theme.colors.onSurface
                    }
                }
            }
        }
        GallerySection {
            title: "Measured line heights"

            Text {
                color: Theme.colors.onSurfaceVariant
                font: Theme.textTheme.bodyMedium
                text: "bodySmall " + Theme.measure.bodySmallHeight.toFixed(1)
                      + " · bodyMedium " + Theme.measure.bodyMediumHeight.toFixed(1)
                      + " · bodyLarge " + Theme.measure.bodyLargeHeight.toFixed(1)
                      + " · titleMedium " + Theme.measure.titleMediumHeight.toFixed(1)
                      + " · labelMedium " + Theme.measure.labelMediumHeight.toFixed(1)
                      + " · labelSmall " + Theme.measure.labelSmallHeight.toFixed(1)
                      + " · ap(16) " + Theme.ap(16).toFixed(1)
            }
        }
        GallerySection {
            title: "Opacities of primary"

            Repeater {
                model: [0, 10, 15, 30, 38, 60, 80]

                Rectangle {
                    required property int modelData

                    width: 64
                    height: 40
                    radius: 6
                    color: Style.opacity(Theme.colors.primary, modelData)
                    border.width: 1
                    border.color: Theme.colors.outlineVariant

                    Text {
                        anchors.centerIn: parent
                        text: parent.modelData
                        color: Theme.colors.onSurface
                    }
                }
            }
        }
        GallerySection {
            title: "Derived colours"

            Repeater {
                model: [
                    { label: "darken(primary)", color: Style.darken(Theme.colors.primary) },
                    { label: "darken2SecondaryContainer", color: Theme.darken2SecondaryContainer },
                    { label: "darken3PrimaryContainer", color: Theme.darken3PrimaryContainer }
                ]

                Rectangle {
                    required property var modelData

                    width: 200
                    height: 48
                    radius: 8
                    color: modelData.color

                    Text {
                        anchors.centerIn: parent
                        text: parent.modelData.label + " " + Style.hex(parent.modelData.color)
                        color: Theme.colors.onSurface
                        font: Theme.textTheme.labelMedium
                    }
                }
            }
        }
        GallerySection {
            title: "Snack bar"

            Button {
                text: "Show snack bar"
                onClicked: snackBar.show("Saved to the clipboard")
            }
        }
    }

    SnackBar {
        id: snackBar
    }
}
