import QtQuick
import Tavrix.Widgets

// Shrinks its content to 95 % while it is long-pressed and reports `longPressed` once per long
// press. Taps go through to the content's own handlers; a long press is never also a tap.
Item {
    id: root

    default property alias content: holder.data
    readonly property bool held: detector.held

    signal longPressed

    implicitWidth: holder.implicitWidth
    implicitHeight: holder.implicitHeight
    scale: held ? 0.95 : 1

    Behavior on scale {
        NumberAnimation {
            duration: Motion.press
            easing.type: Easing.BezierSpline
            easing.bezierCurve: Motion.easeOut
        }
    }

    PressHoldDetector {
        id: detector

        anchors.fill: root
        onLongPressed: root.longPressed()

        ContentSlot {
            id: holder

            anchors.fill: detector
        }
    }
}
