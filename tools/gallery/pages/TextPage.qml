import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrix.Enums
import Tavrix.Widgets
import Tavrix.Gallery

// Emoji text, tooltip text, empty state, chips, the activate box and grey-out mask, usage bars.
Flickable {
    id: page

    property bool sliderEnabled: true
    property var keywords: ["proxy", "direct", "reject"]

    function drop(keyword) {
        keywords = keywords.filter(k => k !== keyword)
    }

    // A keyword filter chip; it goes once its delete icon is pressed.
    component KeywordChip: CommonChip {
        type: ChipType.Delete
        interactive: true
    }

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
            title: "Emoji text"

            EmojiText {
                text: "Hong Kong 🇭🇰 01 · Family 👨‍👩‍👧 · Keycap 1️⃣ · Thumbs 👍🏽"
                font: Theme.textTheme.bodyLarge
                color: Theme.colors.onSurface
            }
            EmojiText {
                width: 220
                text: "🇯🇵 Tokyo — a long node name that is cut after two lines of text here"
                maxLines: 2
                elide: true
                font: Theme.textTheme.bodyMedium
                color: Theme.colors.onSurfaceVariant
            }
        }
        GallerySection {
            title: "Tooltip text (hover or long-press the cut one)"

            TooltipText {
                width: 160

                Text {
                    text: "A label that is much too long for its space"
                    elide: Text.ElideRight
                    font: Theme.textTheme.bodyMedium
                    color: Theme.colors.onSurface
                }
            }
            TooltipText {
                width: 160

                Text {
                    text: "Fits"
                    font: Theme.textTheme.bodyMedium
                    color: Theme.colors.onSurface
                }
            }
        }
        GallerySection {
            title: "Empty state"

            Rectangle {
                width: 240
                height: 90
                radius: 12
                color: Theme.colors.surfaceContainerLow

                NullStatus {
                    anchors.fill: parent
                    label: "No Data"
                }
            }
        }
        GallerySection {
            title: "Chips"

            CommonChip {
                label: "Edit"
                interactive: true
                avatar: Component {
                    Icon { name: "edit"; size: 18; color: Theme.colors.primary }
                }
            }
            CommonChip {
                label: "Disabled action"
            }
            KeywordChip {
                label: "proxy"
                visible: page.keywords.includes(label)
                onClicked: page.drop(label)
            }
            KeywordChip {
                label: "direct"
                visible: page.keywords.includes(label)
                onClicked: page.drop(label)
            }
            KeywordChip {
                label: "reject"
                visible: page.keywords.includes(label)
                onClicked: page.drop(label)
            }
        }
        GallerySection {
            title: "Activate box and grey-out mask"

            Switch {
                text: "Enabled"
                checked: page.sliderEnabled
                onToggled: page.sliderEnabled = checked
            }
            ActivateBox {
                active: page.sliderEnabled
                width: 220
                height: 40

                DisabledMask {
                    disabled: !page.sliderEnabled

                    Slider {
                        Accessible.name: "Text scale"
                        from: 0.8
                        to: 1.4
                        value: 1.1
                    }
                }
            }
        }
        GallerySection {
            title: "Usage bars: half used, over quota, no quota, nothing"

            Repeater {
                model: [
                    { upload: 1, download: 4, total: 10 },
                    { upload: 15, download: 5, total: 10 },
                    { upload: 0, download: 5, total: 0 },
                    { upload: 0, download: 0, total: 0 }
                ]

                SubscriptionInfoView {
                    required property var modelData

                    width: 160
                    subscriptionInfo: modelData
                }
            }
        }
    }
}
