import QtQuick
import Tavrix.Widgets

// Switches its content with a fade and scale: the new content fades in over the first 30 %
// and grows from 80 %, the old one fades out over the whole switch. Content sits in the
// bottom-right corner.
ChildSwitcher {
    id: root

    slot: Component {
        Item {
            id: box

            property bool entering: false
            readonly property Item holder: holder

            function leave() {
                leaveRun.start()
            }

            anchors.fill: parent
            implicitWidth: holder.implicitWidth
            implicitHeight: holder.implicitHeight

            Item {
                id: holder

                readonly property Item child: children.length > 0 ? children[0] : null

                implicitWidth: child ? child.implicitWidth : 0
                implicitHeight: child ? child.implicitHeight : 0
                width: child ? child.width : 0
                height: child ? child.height : 0
                x: box.width - width
                y: box.height - height
                opacity: box.entering ? 0 : 1
                scale: box.entering ? 0.8 : 1
            }

            Component.onCompleted: if (entering) enterRun.start()

            ParallelAnimation {
                id: enterRun

                NumberAnimation {
                    target: holder; property: "opacity"; to: 1
                    duration: Motion.switcher * 0.3
                }
                NumberAnimation {
                    target: holder; property: "scale"; to: 1
                    duration: Motion.switcher
                    easing.type: Easing.BezierSpline; easing.bezierCurve: Motion.decelerate
                }
            }
            SequentialAnimation {
                id: leaveRun

                NumberAnimation {
                    target: holder; property: "opacity"; to: 0
                    duration: Motion.switcher
                }
                ScriptAction { script: box.destroy() }
            }
        }
    }
}
