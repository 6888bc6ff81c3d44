import QtQuick
import Tavrix.Widgets

// Switches its content with a fade and scale: the new content fades in over the first 30 %
// and grows from 80 %, the old one fades out over the whole switch. Content sits in the
// bottom-right corner.
ChildSwitcher {
    id: root

    alignment: Qt.AlignRight | Qt.AlignBottom

    slot: Component {
        SwitcherSlot {
            id: box

            holder: content
            anchors.fill: parent
            implicitWidth: content.implicitWidth
            implicitHeight: content.implicitHeight
            onLeave: leaveRun.start()

            SwitcherHolder {
                id: content

                frame: box
                opacity: box.entering ? 0 : 1
                scale: box.entering ? 0.8 : 1
            }

            Component.onCompleted: if (entering) enterRun.start()

            ParallelAnimation {
                id: enterRun

                NumberAnimation {
                    target: content; property: "opacity"; to: 1
                    duration: Motion.switcher * 0.3
                }
                NumberAnimation {
                    target: content; property: "scale"; to: 1
                    duration: Motion.switcher
                    easing.type: Easing.BezierSpline; easing.bezierCurve: Motion.decelerate
                }
            }
            SequentialAnimation {
                id: leaveRun

                NumberAnimation {
                    target: content; property: "opacity"; to: 0
                    duration: Motion.switcher
                }
                ScriptAction { script: box.destroy() }
            }
        }
    }
}
