import QtQuick
import Tavrix.Widgets

// Shrinks its content to 95 % while it is long-pressed and runs `longPressAction`. Taps go
// through to the content's own handlers.
Item {
    id: root

    property var longPressAction: null
    default property alias content: holder.data
    readonly property bool held: detector.held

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

        anchors.fill: parent
        onLongPressed: if (root.longPressAction) root.longPressAction()

        ContentSlot {
            id: holder

            anchors.fill: parent
        }
    }
}
