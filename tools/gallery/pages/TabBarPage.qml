import QtQuick
import QtQuick.Layouts
import Tavrix.Widgets
import Tavrix.Gallery

// The sliding segmented control: an owner that adopts each choice, one with a disabled value,
// one that ignores choices, a mirrored one and one stretched wide.
Flickable {
    id: page

    property string mode: "rule"
    property string size: "m"
    property string mirrored: "b"

    contentHeight: column.implicitHeight + 32
    clip: true

    ColumnLayout {
        id: column

        x: 16
        y: 16
        width: Math.min(parent.width - 32, 520)
        spacing: 24

        GallerySection {
            title: "Outbound mode, adopts the choice"

            CommonTabBar {
                width: 300
                leftPadding: 8
                rightPadding: 8
                values: ["rule", "global", "direct"]
                labels: ["Rule", "Global", "Direct"]
                selectedValue: page.mode
                thumbColor: page.mode === "rule" ? Theme.colors.secondaryContainer
                          : page.mode === "global" ? Theme.colors.primaryContainer
                                                   : Theme.colors.tertiaryContainer
                onChanged: value => page.mode = value
            }
        }
        GallerySection {
            title: "Sizes to its content, large is disabled"

            CommonTabBar {
                values: ["s", "m", "l", "xl"]
                labels: ["Small", "Medium", "Large", "Extra large"]
                disabledValues: ["l"]
                selectedValue: page.size
                onChanged: value => page.size = value
            }
        }
        GallerySection {
            title: "Ignores choices, no selection"

            CommonTabBar {
                width: 240
                values: [1, 2, 3]
                labels: ["One", "Two", "Three"]
                selectedValue: 2
            }
            CommonTabBar {
                width: 240
                values: [1, 2, 3]
                labels: ["One", "Two", "Three"]
            }
        }
        GallerySection {
            title: "Mirrored: the first value is on the right"

            CommonTabBar {
                width: 300
                LayoutMirroring.enabled: true
                values: ["a", "b", "c"]
                labels: ["First", "Second", "Third"]
                selectedValue: page.mirrored
                onChanged: value => page.mirrored = value
            }
        }
    }
}
