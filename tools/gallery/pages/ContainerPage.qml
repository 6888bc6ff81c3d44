import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrix.Widgets
import Tavrix.Gallery
import Tavrix.L10n

// The container transform: each card opens into a full page that grows out of it; the page's
// close button (or Escape) runs the motion back into the card. The counters show that a card
// keeps its state through the trip.
Flickable {
    id: page

    contentHeight: column.implicitHeight + 32
    clip: true
    ScrollBar.vertical: CommonScrollBar {}

    function demo() {
        first.openContainer()
    }

    Component {
        id: openPage

        Rectangle {
            signal done(var value)

            color: Theme.colors.surface

            ToolbarIconButton {
                x: 4
                y: 4
                iconName: "arrow_back"
                ToolTip.text: AppLocalizations.back
                onClicked: parent.done(undefined)
            }
            Text {
                x: 64
                y: 16
                text: "Opened page"
                font: Theme.textTheme.titleLarge
                color: Theme.colors.onSurface
            }
            NullStatus {
                anchors.fill: parent
                label: "Page content"
            }
        }
    }
    ColumnLayout {
        id: column

        x: 16
        y: 16
        width: Math.min(parent.width - 32, 480)
        spacing: 24

        GallerySection {
            title: "Open containers"

            Column {
                width: 460
                spacing: 12

                OpenContainer {
                    id: first

                    width: 460
                    height: 72
                    openView: openPage
                    closedView: Component {
                        Rectangle {
                            color: Theme.colors.surfaceContainer
                            radius: 12

                            Text {
                                x: 16
                                anchors.verticalCenter: parent.verticalCenter
                                text: "Providers — tap to open"
                                font: Theme.textTheme.bodyLarge
                                color: Theme.colors.onSurface
                            }
                        }
                    }
                }
                OpenContainer {
                    width: 460
                    height: 120
                    openView: openPage
                    closedView: Component {
                        Rectangle {
                            color: Theme.colors.primaryContainer
                            radius: 12

                            Text {
                                anchors.centerIn: parent
                                text: "A taller card"
                                font: Theme.textTheme.titleMedium
                                color: Theme.colors.onPrimaryContainer
                            }
                        }
                    }
                }
            }
        }
    }
}
