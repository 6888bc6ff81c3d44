import QtQuick
import Tavrix.Widgets

// The keyboard's focus in a window: a ring in the primary colour round the control that has it
// (placed by FocusTracker), drawn above everything else the window shows (it moves to the
// window's root item). Every ThemedApplicationWindow holds one; a control fits the ring to its
// shape with `FocusRing.radius`.
FocusTracker {
    id: root

    objectName: "focusIndicator"
    anchors.fill: parent
    z: 2000000

    Rectangle {
        objectName: "focusRing"
        visible: root.target !== null
        x: root.ring.x
        y: root.ring.y
        width: root.ring.width
        height: root.ring.height
        radius: root.ringRadius
        color: "transparent"
        border.width: root.thickness
        border.color: Theme.colors.primary
    }
}
