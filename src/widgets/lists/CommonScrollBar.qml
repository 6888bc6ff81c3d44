import QtQuick
import QtQuick.Controls
import Tavrix.Widgets

// The application's scroll bar: 8 wide with a rounded thumb that can be dragged. Thumb and
// track show all the time when their flags are set, otherwise while scrolling or hovered.
ScrollBar {
    id: root

    // What it scrolls, for a screen reader: by default the title of the page, sheet or dialog
    // it sits in.
    property string label: scrolled.name
    property bool trackVisibility: false
    property bool thumbVisibility: false
    property ThemeColors colors: Theme.colors
    readonly property bool showing: active || hovered

    interactive: true
    hoverEnabled: true
    padding: 0
    minimumSize: 0.05
    policy: thumbVisibility ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
    Accessible.name: label

    ScrollBarName {
        id: scrolled

        scrollBar: root
    }

    contentItem: Rectangle {
        implicitWidth: 8
        implicitHeight: 8
        radius: 4
        color: Style.opacity(root.colors.onSurface, root.pressed ? 60 : 38)
        opacity: root.thumbVisibility || root.showing ? 1 : 0
        visible: root.size < 1

        Behavior on opacity {
            NumberAnimation { duration: Motion.switcher }
        }
    }
    background: Rectangle {
        implicitWidth: 8
        implicitHeight: 8
        color: Style.opacity(root.colors.onSurface, 10)
        opacity: root.trackVisibility || (root.showing && root.hovered) ? 1 : 0
        visible: root.size < 1

        Behavior on opacity {
            NumberAnimation { duration: Motion.switcher }
        }
    }
}
