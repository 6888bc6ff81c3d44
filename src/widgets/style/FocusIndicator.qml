import QtQuick
import Tavrix.Widgets

// The keyboard's focus in a window: a ring in the primary colour round the control that has it
// (placed by FocusTracker), drawn above everything else the window shows (it moves to the
// window's root item). Every ThemedApplicationWindow holds one; a control fits the ring to its
// shape with `FocusRing.radius`. A thin line in the surface colour runs inside the ring, so the
// ring stands out also where it lies on something as light as itself (the code area keeps its
// light colours in the dark theme).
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

        Rectangle {
            anchors.fill: parent
            anchors.margins: root.thickness
            radius: Math.max(0, root.ringRadius - root.thickness)
            color: "transparent"
            border.width: 1
            border.color: Theme.colors.surface
        }
    }
}
