import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrix.Widgets
import Tavrix.Gallery

// Press effect, expand chevron, drag decoration and the three fade boxes.
Flickable {
    id: page

    property bool expanded: false
    property int step: 0

    contentHeight: column.implicitHeight + 32
    clip: true
    ScrollBar.vertical: CommonScrollBar {}

    component Tile: Rectangle {
        property alias text: label.text

        implicitWidth: 140
        implicitHeight: 64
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
            title: "Long press shrinks to 95 %"

            EffectGestureDetector {
                id: effect

                property int count: 0

                onLongPressed: count++

                Tile { text: "Long-pressed " + effect.count + "×" }
            }
        }
        GallerySection {
            title: "Expand chevron"

            CommonExpandIcon {
                isExpand: page.expanded
                color: Theme.colors.primary
            }
            CommonExpandIcon {
                isExpand: true
            }
            Button {
                text: page.expanded ? "Collapse" : "Expand"
                onClicked: page.expanded = !page.expanded
            }
        }
        GallerySection {
            title: "Drag decoration"

            DragDecorator {
                progress: 0

                Tile { text: "At rest" }
            }
            DragDecorator {
                progress: 1

                Tile { text: "Picked up" }
            }
        }
        GallerySection {
            title: "Fade through, fade and scale"

            Button {
                text: "Switch"
                onClicked: page.step++
            }
            FadeThroughBox {
                id: fadeThrough

                width: 200
                height: 64
                key: page.step
                sourceComponent: Tile {}
            }
            FadeScaleBox {
                id: fadeScale

                width: 200
                height: 64
                key: page.step
                sourceComponent: Tile {}
            }
            Binding {
                target: fadeThrough.currentItem
                property: "text"
                value: "Fade through " + page.step
            }
            Binding {
                target: fadeScale.currentItem
                property: "text"
                value: "Fade scale " + page.step
            }
            FadeScaleEnterBox {
                Tile { text: "Entered once" }
            }
        }
    }
}
