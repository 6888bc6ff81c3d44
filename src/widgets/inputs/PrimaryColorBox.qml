import QtQuick
import Tavrix.Widgets

// Gives its content a colour scheme generated from `primaryColor` (the default seed when it
// is not set) with the configured scheme variant, at the current brightness. The content
// draws itself with `colors`.
Item {
    id: root

    property color primaryColor
    readonly property ThemeColors colors: scheme.colors
    default property alias content: slot.data

    implicitWidth: slot.implicitWidth
    implicitHeight: slot.implicitHeight

    SeededScheme {
        id: scheme

        theme: Theme
        seed: root.primaryColor
    }
    ContentSlot {
        id: slot

        anchors.fill: parent
    }
}
