import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrix.Enums
import Tavrix.Widgets
import Tavrix.Gallery

// Cards in both looks, selected or not, with headers, overlays and without callbacks.
Flickable {
    id: page

    property int selected: 1

    contentHeight: column.implicitHeight + 32
    clip: true
    ScrollBar.vertical: CommonScrollBar {}

    component Body: Text {
        text: "Card content"
        textFormat: Text.PlainText
        padding: 16
        font: Theme.textTheme.bodyMedium
        color: Theme.colors.onSurface
    }

    // Plain up to number 1, filled from 2 on.
    component SelectableCard: CommonCard {
        id: card

        property int number

        width: 180
        height: 110
        type: number < 2 ? CommonCardType.Plain : CommonCardType.Filled
        interactive: true
        info: Info {
            label: (card.number < 2 ? "Plain" : "Filled") + " card " + card.number
            icon: card.number < 2 ? "dashboard" : "bolt"
        }

        Body {}
    }

    ColumnLayout {
        id: column

        x: 16
        y: 16
        width: parent.width - 32
        spacing: 24

        GallerySection {
            title: "Plain and filled, tap to select"

            SelectableCard { number: 0; isSelected: page.selected === 0; onClicked: page.selected = 0 }
            SelectableCard { number: 1; isSelected: page.selected === 1; onClicked: page.selected = 1 }
            SelectableCard { number: 2; isSelected: page.selected === 2; onClicked: page.selected = 2 }
            SelectableCard { number: 3; isSelected: page.selected === 3; onClicked: page.selected = 3 }
        }
        GallerySection {
            title: "Select overlay, disabled, long press only, entrance"

            CommonCard {
                width: 110
                height: 110
                isSelected: true
                interactive: true
                Accessible.name: "Selected card"
                selectOverlay: Component {
                    Item {
                        SelectIcon {
                            anchors.centerIn: parent
                        }
                    }
                }

                // Square corners: the card cuts them round.
                Rectangle {
                    color: Theme.colors.primaryContainer
                }
            }
            CommonCard {
                width: 180
                height: 110
                info: Info { label: "No callbacks"; icon: "block" }

                Body { text: "Resting colours" }
            }
            CommonCard {
                width: 180
                height: 110
                isSelected: true
                info: Info { label: "Selected, disabled"; icon: "check_circle" }

                Body { text: "Primary border" }
            }
            CommonCard {
                width: 180
                height: 110
                interactive: true
                onPressAndHold: longPressed.text = "Long pressed!"
                info: Info { label: "Long press only"; icon: "touch_app" }

                Body { id: longPressed; text: "Hold me" }
            }
            CommonCard {
                width: 180
                height: 110
                enterAnimation: true
                type: CommonCardType.Filled
                interactive: true
                info: Info { label: "Enters with fade and scale"; icon: "auto_awesome" }

                Body {}
            }
        }
        GallerySection {
            title: "Header with a long title and actions"

            CommonCard {
                width: 260
                height: 96
                interactive: true
                info: Info {
                    label: "A title far too long to fit into the header of this card 🚀"
                    icon: "info"
                }

                Body { text: "Long-press or hover the title" }
            }
            InfoHeader {
                width: 320
                info: Info { label: "Header with actions"; icon: "tune" }

                ToolButton { text: "Edit" }
                ToolButton { text: "Reset" }
            }
            SelectIcon {}
        }
        GallerySection {
            title: "Icons take the card's primary colour at size 20"

            CommonCard {
                width: 180
                height: 64
                interactive: true
                Accessible.name: "Icons"

                Row {
                    padding: 16
                    spacing: 8

                    Icon { name: "bolt" }
                    Icon { name: "public" }
                    Icon { name: "settings"; color: Theme.colors.onSurfaceVariant; size: 24 }
                }
            }
        }
    }
}
