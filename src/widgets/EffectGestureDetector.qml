import QtQuick
import Tavrix.Widgets

// Shrinks its content to 95 % while it is long-pressed and runs `longPressAction`. Taps go
// through to the content's own handlers.
Item {
    id: root

    property var longPressAction: null
    default property alias content: holder.data
    readonly property bool held: longPress.held

    implicitWidth: holder.children.length > 0 ? holder.children[0].implicitWidth : 0
    implicitHeight: holder.children.length > 0 ? holder.children[0].implicitHeight : 0
    scale: held ? 0.95 : 1

    Behavior on scale {
        NumberAnimation {
            duration: Motion.press
            easing.type: Easing.BezierSpline
            easing.bezierCurve: Motion.easeOut
        }
    }

    Item {
        id: holder

        anchors.fill: parent
        onChildrenChanged: {
            for (let i = 0; i < children.length; ++i)
                children[i].anchors.fill = holder
        }
    }
    // Above the content so it sees the press first; a passive grab lets the press go on to
    // the content.
    Item {
        anchors.fill: parent

        TapHandler {
            id: longPress

            property bool held: false

            gesturePolicy: TapHandler.DragThreshold
            onLongPressed: {
                held = true
                if (root.longPressAction)
                    root.longPressAction()
            }
            onPressedChanged: if (!pressed) held = false
            onCanceled: held = false
        }
    }
}
